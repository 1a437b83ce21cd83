/*
 * Stores typed problems in an SQLite file through one named Qt SQL connection. Open() connects,
 * checks the file, migrates it and only then sets open_; until that, Insert() fails and the row
 * readers return empty results. A damaged file is renamed aside and the opening tried once more on
 * a new one. Insert() writes to attempts alone, and a trigger carries each row into days, which
 * DayTotals() reads. Damage met by later reads and writes is kept in damaged_, which Open()
 * resets.
 */
#include "history/historydb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Rows of old files may name a lesson by its file name alone. Such a name becomes the
// lesson's path when exactly one file of that name lies in the data folder or below
// it; otherwise its rows are kept apart under "/" + name, which no path below the data
// folder can be, so that no lesson (one moved or renamed later included) takes
// another's figures.
bool NameLessonsByPath(QSqlDatabase& db, const QString& dataFolder, QString* error) {
  QSqlQuery q(db);
  // Names that hold a slash are already paths, and rows with an empty lesson belong to no file;
  // both stay as they are.
  if (!q.exec(QStringLiteral("SELECT DISTINCT lesson FROM attempts WHERE lesson <> '' AND instr(lesson, '/') = 0"))) {
    *error = q.lastError().text();
    return false;
  }
  // The names are collected before any row is updated, so the updates do not alter the rows being
  // read.
  QStringList bare;
  while (q.next()) bare << q.value(0).toString();
  if (bare.isEmpty()) return true;
  // One name can map to several paths; the count of them decides below whether the name is unique.
  QMultiHash<QString, QString> found;
  const QDir root(dataFolder);
  QDirIterator it(dataFolder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    found.insert(it.fileName(), root.relativeFilePath(path));
  }
  QSqlQuery update(db);
  if (!update.prepare(QStringLiteral("UPDATE attempts SET lesson = ? WHERE lesson = ?"))) {
    *error = update.lastError().text();
    return false;
  }
  for (const QString& name : bare) {
    const QStringList paths = found.values(name);
    // With "a.txt" found only as "unit1/a.txt", the rows take that path. Found twice or not at
    // all, they become "/a.txt". Found only in the data folder itself, the path equals the name
    // and nothing needs updating.
    const QString resolved = paths.size() == 1 ? paths.front() : QStringLiteral("/") + name;
    if (resolved == name) continue;
    update.addBindValue(resolved);
    update.addBindValue(name);
    if (!update.exec()) {
      *error = update.lastError().text();
      return false;
    }
  }
  return true;
}

// Versions must ascend: Migrate() runs the entries in this order and takes the last one as the
// latest. Add a new entry for a schema change, since files already past an old entry never run it
// again. In version 2 the existing rows are summed before the trigger is made, and the trigger
// then adds each new row once. It fires on inserts only, so changing keys or deleting rows in
// attempts would leave days out of step.
const THistoryMigration kMigrations[] = {
    {1,
     {"CREATE TABLE attempts ("
      " id INTEGER PRIMARY KEY,"
      " time INTEGER NOT NULL,"
      " day INTEGER NOT NULL,"
      " lesson TEXT NOT NULL,"
      " problem INTEGER NOT NULL,"
      " english BLOB NOT NULL,"
      " keys INTEGER NOT NULL,"
      " wrong INTEGER NOT NULL,"
      " hints INTEGER NOT NULL,"
      " seconds REAL NOT NULL,"
      " read_first INTEGER NOT NULL)",
      "CREATE INDEX attempts_by_day ON attempts (day)",
      "CREATE INDEX attempts_by_sentence ON attempts (lesson, english)"}},
    // Sums per day kept as rows are written, so that charts never scan the history;
    // the sentence index covers what the difficulty order reads.
    {2,
     {"CREATE TABLE days ("
      " day INTEGER PRIMARY KEY,"
      " problems INTEGER NOT NULL,"
      " keys INTEGER NOT NULL,"
      " wrong INTEGER NOT NULL,"
      " seconds REAL NOT NULL)",
      "INSERT INTO days SELECT day, COUNT(*), SUM(keys), SUM(wrong), SUM(seconds) FROM attempts GROUP BY day",
      "CREATE TRIGGER attempts_into_days AFTER INSERT ON attempts BEGIN"
      " INSERT INTO days VALUES (NEW.day, 1, NEW.keys, NEW.wrong, NEW.seconds)"
      " ON CONFLICT (day) DO UPDATE SET problems = problems + 1, keys = keys + excluded.keys,"
      " wrong = wrong + excluded.wrong, seconds = seconds + excluded.seconds;"
      " END",
      "DROP INDEX attempts_by_sentence",
      "CREATE INDEX attempts_by_sentence ON attempts (lesson, english, wrong, hints)"}},
    {3, {}, &NameLessonsByPath},
};

// SQLITE_CORRUPT and SQLITE_NOTADB: the file itself is bad.
bool SaysDamaged(const QSqlError& error) {
  // The message text is tested as well, so damage reported under another code is still recognised.
  const QString code = error.nativeErrorCode();
  return code == QLatin1String("11") || code == QLatin1String("26") ||
         error.text().contains(QLatin1String("malformed")) || error.text().contains(QLatin1String("not a database"));
}

// Both directions pass the length, so a zero byte inside the text does not cut it. As a QByteArray
// the line is stored as a blob, with no change of encoding.
QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
std::string Bytes(const QByteArray& b) { return std::string(b.constData(), static_cast<std::size_t>(b.size())); }

}  // namespace

std::span<const THistoryMigration> HistoryMigrations() { return kMigrations; }

QString BrokenFileName(const QString& path, const QDate& day) {
  const QString base = path + QStringLiteral(".broken-") + day.toString(QStringLiteral("yyyyMMdd"));
  QString name = base;
  // exists() follows links and is false for a link whose target is gone; isSymLink() keeps such a
  // name from being taken as free.
  for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n) name = base + QStringLiteral("-%1").arg(n);
  return name;
}

THistoryDatabase::THistoryDatabase(QString connectionName) : name_(std::move(connectionName)) {}

THistoryDatabase::~THistoryDatabase() { Close(); }

void THistoryDatabase::Close() {
  if (!QSqlDatabase::contains(name_)) return;
  {
    // The block ends the life of this handle before removeDatabase(), which needs all handles and
    // queries of the connection gone. The false keeps database() from opening a closed connection.
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(name_);
  open_ = false;
}

bool THistoryDatabase::OpenConnection(const QString& path, QString* error) {
  // The name can stand for one connection only, so a former one is closed first. A failed open
  // leaves the new connection registered, and Open() removes it with Close().
  Close();
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db.setDatabaseName(path);
  // Waits up to 2000 ms for another connection's lock before a statement fails as busy. Options
  // take effect only when set before open().
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
  if (!db.open()) {
    if (error) *error = db.lastError().text();
    return false;
  }
  return true;
}

QString THistoryDatabase::CheckIntegrity(bool* damaged) const {
  QSqlQuery q(QSqlDatabase::database(name_, false));
  *damaged = false;
  // A failure here need not mean damage. A locked file, for example, gives an error text with
  // *damaged false, and Open() then leaves the file in place.
  if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
    *damaged = SaysDamaged(q.lastError());
    return q.lastError().text();
  }
  QStringList complaints;
  while (q.next()) {
    const QString line = q.value(0).toString();
    if (line != QLatin1String("ok")) complaints << line;
  }
  // next() returns false at the end of the rows and on an error alike, so the error has to be
  // asked for separately.
  if (q.lastError().isValid()) {
    *damaged = SaysDamaged(q.lastError());
    return q.lastError().text();
  }
  if (!complaints.isEmpty()) {
    *damaged = true;
    return complaints.join(QLatin1Char('\n'));
  }
  return {};
}

bool THistoryDatabase::Migrate(std::span<const THistoryMigration> migrations, QString* error, bool* damaged,
                                bool* refused) {
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  *damaged = false;
  // A newly made file has version 0 and so runs every migration.
  const int version = SchemaVersion();
  if (version < 0) {
    *error = QStringLiteral("the schema version cannot be read");
    *damaged = true;
    return false;
  }
  // With migrations 1, 2 and 3, a file at version 1 runs 2 and 3, one at 3 runs none, and one at 4
  // is refused unchanged.
  const int latest = migrations.empty() ? 0 : migrations.back().Version;
  if (version > latest) {
    *error = QStringLiteral("schema version %1 is newer than this program's %2").arg(version).arg(latest);
    *refused = true;
    return false;
  }
  for (const THistoryMigration& m : migrations) {
    if (m.Version <= version) continue;
    // Each step whole or not at all.
    if (!db.transaction()) {
      *error = db.lastError().text();
      *damaged = SaysDamaged(db.lastError());
      return false;
    }
    QSqlQuery q(db);
    bool ok = true;
    for (const char* statement : m.Statements) {
      if (!q.exec(QString::fromUtf8(statement))) {
        ok = false;
        break;
      }
    }
    if (ok && m.Step) {
      QString stepError;
      // The step receives the folder of path_, so Open() must have set path_ before. If it fails,
      // *damaged stays false: the statements are rolled back and the file is not renamed.
      if (!m.Step(db, QFileInfo(path_).absolutePath(), &stepError)) {
        *error = stepError;
        db.rollback();
        return false;
      }
    }
    if (ok) ok = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(m.Version));
    if (!ok) {
      *error = q.lastError().text();
      *damaged = SaysDamaged(q.lastError());
      db.rollback();
      return false;
    }
    if (!db.commit()) {
      *error = db.lastError().text();
      *damaged = SaysDamaged(db.lastError());
      db.rollback();
      return false;
    }
  }
  return true;
}

THistoryDatabase::TOpenResult THistoryDatabase::Open(const QString& path, const QDate& today,
                                                     std::span<const THistoryMigration> migrations) {
  TOpenResult result;
  path_ = path;
  damaged_ = false;
  // The first round takes the file as found; the second runs only after a damaged file was moved
  // away, and starts from a new one.
  for (int round = 0; round < 2; ++round) {
    QString error;
    bool damaged = false;
    // Asked before connecting, because SQLite creates a missing file. If nothing was there and
    // opening still fails, as in a missing folder, there is no file to rename and the error is
    // returned.
    const bool existed = QFileInfo::exists(path);
    if (OpenConnection(path, &error)) {
      // SQLite can open a file without reading its content, so a file that is no database may only
      // show itself in this check.
      error = CheckIntegrity(&damaged);
      if (error.isEmpty() && Migrate(migrations, &error, &damaged, &result.Refused)) {
        open_ = true;
        result.Ok = true;
        return result;
      }
    } else {
      // A file there that SQLite cannot open (a folder, say) is as good as damaged.
      damaged = existed;
    }
    // The connection must be gone before the rename, since Windows does not rename a file that
    // SQLite holds open.
    Close();
    // A refused or merely locked file ends here, still under its own name. Damage in the second
    // round ends here too, so at most one file is set aside per call.
    if (!damaged || round > 0) {
      result.Error = error;
      return result;
    }
    // Rename the damaged file aside, and its journal with it: a journal left behind
    // would be played into the new file.
    const QString broken = BrokenFileName(path, today);
    if (!QDir().rename(path, broken)) {
      result.Error = error + QStringLiteral("\n") + QStringLiteral("cannot rename ") + path;
      return result;
    }
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal)) QDir().rename(journal, broken + QStringLiteral("-journal"));
    // Kept through the second round, so a successful result can still tell that the old history
    // was set aside.
    result.RenamedTo = broken;
  }
  return result;
}

bool THistoryDatabase::Insert(const std::vector<THistoryRow>& rows, QString* error, bool* damaged) {
  if (damaged) *damaged = false;
  if (!open_) {
    if (error) *error = QStringLiteral("the history database is not open");
    return false;
  }
  QSqlDatabase db = QSqlDatabase::database(name_, false);
  // Every failure after the start goes through here and rolls back the whole batch, including what
  // the trigger added to days.
  auto fail = [&](const QSqlError& e) {
    if (error) *error = e.text();
    if (SaysDamaged(e)) damaged_ = true;
    if (damaged) *damaged = SaysDamaged(e);
    db.rollback();
    return false;
  };
  if (!db.transaction()) return fail(db.lastError());
  QSqlQuery q(db);
  if (!q.prepare(QStringLiteral("INSERT INTO attempts (time, day, lesson, problem, english, keys, wrong, hints, seconds, "
                                "read_first) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
    return fail(q.lastError());
  // The statement is prepared once and run for each row. Values are bound by position, so their
  // order must match the column list above. An empty list commits nothing and succeeds.
  for (const THistoryRow& r : rows) {
    q.addBindValue(QVariant::fromValue<qint64>(r.Time));
    q.addBindValue(r.Day);
    q.addBindValue(r.Lesson);
    q.addBindValue(r.Problem);
    q.addBindValue(Bytes(r.English));
    q.addBindValue(r.Keys);
    q.addBindValue(r.Wrong);
    q.addBindValue(r.Hints);
    q.addBindValue(r.Seconds);
    q.addBindValue(r.ReadFirst ? 1 : 0);
    if (!q.exec()) return fail(q.lastError());
  }
  if (!db.commit()) return fail(db.lastError());
  return true;
}

bool THistoryDatabase::Exec(QSqlQuery& q) const {
  if (q.exec()) return true;
  if (SaysDamaged(q.lastError())) damaged_ = true;
  return false;
}

bool THistoryDatabase::Exec(QSqlQuery& q, const QString& statement) const {
  if (q.exec(statement)) return true;
  if (SaysDamaged(q.lastError())) damaged_ = true;
  return false;
}

// Does not test open_, because Migrate() needs the version before Open() sets it. Returns -1 when
// the version cannot be read.
int THistoryDatabase::SchemaVersion() const {
  QSqlQuery q(QSqlDatabase::database(name_, false));
  if (!Exec(q, QStringLiteral("PRAGMA user_version")) || !q.next()) return -1;
  return q.value(0).toInt();
}

// 0 stands for an empty table, a closed database and a failed read alike.
std::int64_t THistoryDatabase::RowCount() const {
  QSqlQuery q(QSqlDatabase::database(name_, false));
  if (!open_ || !Exec(q, QStringLiteral("SELECT COUNT(*) FROM attempts")) || !q.next()) return 0;
  return q.value(0).toLongLong();
}

std::vector<TDayTotals> THistoryDatabase::DayTotals(std::int32_t fromDay) const {
  std::vector<TDayTotals> days;
  if (!open_) return days;
  QSqlQuery q(QSqlDatabase::database(name_, false));
  q.setForwardOnly(true);
  // Reads one row per day instead of summing attempts. Days without practice have no row and are
  // missing from the result, not returned as zeros.
  q.prepare(QStringLiteral("SELECT day, problems, keys, wrong, seconds FROM days WHERE day >= ? ORDER BY day"));
  q.addBindValue(fromDay);
  if (!Exec(q)) return days;
  while (q.next())
    days.push_back({q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(),
                    q.value(4).toDouble()});
  return days;
}

std::vector<TSentenceTotals> THistoryDatabase::SentenceTotals(const QString& lesson) const {
  std::vector<TSentenceTotals> sentences;
  if (!open_) return sentences;
  QSqlQuery q(QSqlDatabase::database(name_, false));
  q.setForwardOnly(true);
  // The attempts_by_sentence index holds all four columns used here; reading another column would
  // bring back lookups in the table. Sentences are grouped by exact bytes: one typed twice with 3
  // and 1 wrong keys gives Attempts 2 and Wrong 4.
  q.prepare(QStringLiteral("SELECT english, COUNT(*), SUM(wrong), SUM(hints) FROM attempts WHERE lesson = ? "
                           "GROUP BY english"));
  q.addBindValue(lesson);
  if (!Exec(q)) return sentences;
  while (q.next())
    sentences.push_back({Bytes(q.value(0).toByteArray()), q.value(1).toLongLong(), q.value(2).toLongLong(),
                         q.value(3).toLongLong()});
  return sentences;
}

std::vector<THistoryRow> THistoryDatabase::AllRows() const {
  std::vector<THistoryRow> rows;
  if (!open_) return rows;
  QSqlQuery q(QSqlDatabase::database(name_, false));
  q.setForwardOnly(true);
  if (!Exec(q, QStringLiteral("SELECT time, day, lesson, problem, english, keys, wrong, hints, seconds, read_first "
                              "FROM attempts ORDER BY id")))
    return rows;
  while (q.next()) {
    // The value numbers follow the order of the SELECT list, so a change to one needs the other
    // changed too.
    THistoryRow r;
    r.Time = q.value(0).toLongLong();
    r.Day = q.value(1).toInt();
    r.Lesson = q.value(2).toString();
    r.Problem = q.value(3).toInt();
    r.English = Bytes(q.value(4).toByteArray());
    r.Keys = q.value(5).toInt();
    r.Wrong = q.value(6).toInt();
    r.Hints = q.value(7).toInt();
    r.Seconds = q.value(8).toDouble();
    r.ReadFirst = q.value(9).toInt() != 0;
    rows.push_back(std::move(r));
  }
  return rows;
}
