// The history database: schema and migrations, rows in and sums out, and files that
// are damaged, no database at all, or of a newer schema.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "history/historydb.h"
#include "historytestutil.h"

namespace {

const QDate kToday(2026, 12, 22);

class HistoryDbTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath(QStringLiteral("History.db")); }
  QTemporaryDir dir;
};

TEST_F(HistoryDbTest, NewFileGetsTheLatestSchemaAndKeepsRowsAcrossOpenings) {
  {
    THistoryDatabase db(QStringLiteral("t1"));
    ASSERT_TRUE(db.Open(Path(), kToday).Ok);
    EXPECT_EQ(db.SchemaVersion(), HistoryMigrations().back().Version);
    ASSERT_TRUE(db.Insert({Row("a.txt", 1, "One.", 4, 0, 0, 2.0), Row("a.txt", 2, "Two \"x\".", 9, 3, 1, 4.5)}));
  }
  THistoryDatabase db(QStringLiteral("t2"));
  const auto opened = db.Open(Path(), kToday);
  ASSERT_TRUE(opened.Ok);
  EXPECT_TRUE(opened.RenamedTo.isEmpty());
  const auto rows = db.AllRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], Row("a.txt", 2, "Two \"x\".", 9, 3, 1, 4.5));
}

TEST_F(HistoryDbTest, SumsPerDayAndPerSentenceOfOneLesson) {
  THistoryDatabase db(QStringLiteral("t"));
  ASSERT_TRUE(db.Open(Path(), kToday).Ok);
  // Bytes of code page 932 in the English text stay bytes.
  const std::string sjis = "Caf\x83\x65.";
  ASSERT_TRUE(db.Insert({Row("a.txt", 1, "One.", 4, 1, 0, 2.0, 10), Row("a.txt", 1, "One.", 4, 0, 2, 3.0, 11),
                         Row("sub/b.txt", 1, "One.", 8, 8, 8, 8.0, 11), Row("a.txt", 2, sjis, 5, 0, 0, 1.0, 12)}));
  EXPECT_EQ(db.DayTotals(), (std::vector<TDayTotals>{{10, 1, 4, 1, 2.0}, {11, 2, 12, 8, 11.0}, {12, 1, 5, 0, 1.0}}));
  EXPECT_EQ(db.DayTotals(11).size(), 2u);
  auto sentences = db.SentenceTotals(QStringLiteral("a.txt"));
  std::sort(sentences.begin(), sentences.end(), [](auto& x, auto& y) { return x.English < y.English; });
  EXPECT_EQ(sentences, (std::vector<TSentenceTotals>{{sjis, 1, 0, 0}, {"One.", 2, 1, 2}}));
}

TEST_F(HistoryDbTest, MigrationsRunInOrderFromTheStoredVersion) {
  const std::vector<THistoryMigration> v1 = {{1, {"CREATE TABLE t (a INTEGER)"}}};
  {
    THistoryDatabase db(QStringLiteral("m1"));
    ASSERT_TRUE(db.Open(Path(), kToday, v1).Ok);
    EXPECT_EQ(db.SchemaVersion(), 1);
  }
  // A later program adds a step; only that step runs on the old file.
  const std::vector<THistoryMigration> v2 = {{1, {"CREATE TABLE t (a INTEGER)"}},
                                             {2, {"ALTER TABLE t ADD COLUMN b INTEGER", "INSERT INTO t VALUES (1, 2)"}}};
  THistoryDatabase db(QStringLiteral("m2"));
  ASSERT_TRUE(db.Open(Path(), kToday, v2).Ok);
  EXPECT_EQ(db.SchemaVersion(), 2);
}

TEST_F(HistoryDbTest, AFileOfTheFirstSchemaGetsItsDaySumsFromTheRowsItHolds) {
  {
    THistoryDatabase db(QStringLiteral("v1"));
    ASSERT_TRUE(db.Open(Path(), kToday, HistoryMigrations().first(1)).Ok);
    ASSERT_TRUE(db.Insert({Row("a.txt", 1, "One.", 4, 1, 0, 2.0, 10), Row("a.txt", 2, "Two.", 6, 0, 0, 3.0, 10),
                           Row("a.txt", 1, "One.", 5, 5, 1, 1.5, 12)}));
  }
  THistoryDatabase db(QStringLiteral("v2"));
  ASSERT_TRUE(db.Open(Path(), kToday).Ok);
  EXPECT_EQ(db.DayTotals(), (std::vector<TDayTotals>{{10, 2, 10, 1, 5.0}, {12, 1, 5, 5, 1.5}}));
  ASSERT_TRUE(db.Insert({Row("a.txt", 2, "Two.", 1, 1, 0, 1.0, 12)}));
  EXPECT_EQ(db.DayTotals(12), (std::vector<TDayTotals>{{12, 2, 6, 6, 2.5}}));
  EXPECT_EQ(db.RowCount(), 4);
}

TEST_F(HistoryDbTest, AFailingMigrationStepLeavesTheFileAtItsVersion) {
  const std::vector<THistoryMigration> v1 = {{1, {"CREATE TABLE t (a INTEGER)"}}};
  { THistoryDatabase db(QStringLiteral("f1")); ASSERT_TRUE(db.Open(Path(), kToday, v1).Ok); }
  const std::vector<THistoryMigration> bad = {{1, {"CREATE TABLE t (a INTEGER)"}},
                                              {2, {"CREATE TABLE u (a INTEGER)", "NOT SQL AT ALL"}}};
  {
    THistoryDatabase db(QStringLiteral("f2"));
    const auto opened = db.Open(Path(), kToday, bad);
    EXPECT_FALSE(opened.Ok);
    EXPECT_TRUE(opened.RenamedTo.isEmpty());  // a fault of the program, not of the file
  }
  THistoryDatabase db(QStringLiteral("f3"));
  ASSERT_TRUE(db.Open(Path(), kToday, v1).Ok);
  EXPECT_EQ(db.SchemaVersion(), 1);
}

TEST_F(HistoryDbTest, ANewerSchemaIsRefusedAndLeftAlone) {
  std::vector<THistoryMigration> newer(HistoryMigrations().begin(), HistoryMigrations().end());
  newer.push_back({newer.back().Version + 1, {"CREATE TABLE t (a INTEGER)"}});
  { THistoryDatabase db(QStringLiteral("n1")); ASSERT_TRUE(db.Open(Path(), kToday, newer).Ok); }
  const QByteArray before = ReadBytes(Path());
  THistoryDatabase db(QStringLiteral("n2"));
  const auto opened = db.Open(Path(), kToday);
  EXPECT_FALSE(opened.Ok);
  EXPECT_TRUE(opened.Refused);
  EXPECT_TRUE(opened.RenamedTo.isEmpty());
  EXPECT_EQ(ReadBytes(Path()), before);
}

// Rows of an older file that name their lesson by its file name alone.
TEST_F(HistoryDbTest, OldRowsNamedByFileNameTakeTheOnlyLessonOfThatNameOrStayApart) {
  for (const char* lesson : {"1 初級/01.txt", "2 中級/01.txt", "1 初級/02.txt", "03.txt", "2 中級/05.txt"}) {
    QDir(dir.path()).mkpath(QFileInfo(dir.filePath(QString::fromUtf8(lesson))).path());
    WriteBytes(dir.filePath(QString::fromUtf8(lesson)), QByteArray("lesson\r\n"));
  }
  {
    THistoryDatabase db(QStringLiteral("old"));
    ASSERT_TRUE(db.Open(Path(), kToday, HistoryMigrations().first(2)).Ok);
    ASSERT_TRUE(db.Insert({Row("01.txt", 1, "One.", 4, 1, 0, 2.0), Row("02.txt", 1, "Two.", 4, 2, 0, 2.0),
                           Row("03.txt", 1, "Three.", 4, 3, 0, 2.0), Row("04.txt", 1, "Four.", 4, 4, 0, 2.0),
                           Row(QStringLiteral("2 中級/05.txt"), 1, "Five.", 4, 5, 0, 2.0)}));
  }
  THistoryDatabase db(QStringLiteral("new"));
  ASSERT_TRUE(db.Open(Path(), kToday).Ok);
  EXPECT_EQ(db.SchemaVersion(), HistoryMigrations().back().Version);
  const struct {
    const char* english;
    QString lesson;
  } want[] = {
      {"One.", QStringLiteral("/01.txt")},              // two lessons of that name: neither takes the rows
      {"Two.", QStringLiteral("1 初級/02.txt")},         // the only one
      {"Three.", QStringLiteral("03.txt")},             // the only one, in the data folder itself
      {"Four.", QStringLiteral("/04.txt")},             // none: a lesson moved there later takes nothing
      {"Five.", QStringLiteral("2 中級/05.txt")},        // already a path
  };
  const auto rows = db.AllRows();
  ASSERT_EQ(rows.size(), std::size(want));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].English, want[i].english);
    EXPECT_EQ(rows[i].Lesson, want[i].lesson) << want[i].english;
  }
  for (const char* other : {"1 初級/01.txt", "2 中級/01.txt", "01.txt", "04.txt"})
    EXPECT_TRUE(db.SentenceTotals(QString::fromUtf8(other)).empty()) << other;
  // The step runs once: later rows of a lesson in the data folder itself keep its name.
  ASSERT_TRUE(db.Insert({Row("06.txt", 1, "Six.", 4, 0, 0, 2.0)}));
  db.Close();
  ASSERT_TRUE(db.Open(Path(), kToday).Ok);
  EXPECT_EQ(db.SentenceTotals(QStringLiteral("06.txt")).size(), 1u);
}

struct DamageCase {
  const char* name;
  QByteArray bytes;  // empty: a folder in the file's place
};

TEST_F(HistoryDbTest, ADamagedFileIsRenamedAsideAndANewOneIsMade) {
  // A real database whose pages after the first are overwritten.
  QByteArray torn;
  {
    QTemporaryDir other;
    const QString p = other.filePath(QStringLiteral("x.db"));
    {
      THistoryDatabase db(QStringLiteral("src"));
      ASSERT_TRUE(db.Open(p, kToday).Ok);
      std::vector<THistoryRow> rows;
      for (int i = 0; i < 500; ++i) rows.push_back(Row("a.txt", i, std::string(40, 'x'), 10, 1, 0, 3.0));
      ASSERT_TRUE(db.Insert(rows));
    }
    torn = ReadBytes(p);
    ASSERT_GT(torn.size(), 8192);
    for (qsizetype i = 4096; i < torn.size(); ++i) torn[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
  }
  const std::vector<DamageCase> cases = {
      {"8 KiB of noise", Noise(8192)},
      {"text file", QByteArray("This is not a database at all, just some text.\n").repeated(20)},
      {"header then garbage", QByteArray("SQLite format 3", 16) + QByteArray(4000, '\x7f')},
      {"torn pages", torn},
      {"folder", QByteArray()},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir d;
    const QString path = d.filePath(QStringLiteral("History.db"));
    if (c.bytes.isEmpty()) {
      ASSERT_TRUE(QDir().mkdir(path));
    } else {
      WriteBytes(path, c.bytes);
    }
    WriteBytes(path + QStringLiteral("-journal"), QByteArray("stale journal"));
    // A name taken by an earlier rename the same day.
    WriteBytes(path + QStringLiteral(".broken-20261222"), QByteArray("older"));

    THistoryDatabase db(QStringLiteral("d"));
    const auto opened = db.Open(path, kToday);
    ASSERT_TRUE(opened.Ok) << opened.Error.toStdString();
    EXPECT_EQ(opened.RenamedTo, path + QStringLiteral(".broken-20261222-2"));
    if (!c.bytes.isEmpty()) {
      EXPECT_EQ(ReadBytes(opened.RenamedTo), c.bytes);
    }
    // The journal went with the damaged file (or SQLite threw it away as invalid):
    // never is it played into the new one.
    EXPECT_NE(ReadBytes(path + QStringLiteral("-journal")), QByteArray("stale journal"));
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken-20261222")), QByteArray("older"));
    EXPECT_EQ(db.RowCount(), 0);
    EXPECT_TRUE(db.Insert({Row("a.txt", 1, "One.", 4, 0, 0, 2.0)}));
    EXPECT_EQ(db.RowCount(), 1);
  }
}

TEST_F(HistoryDbTest, APlaceWhereNoFileCanBeMadeGivesAnErrorAndNoRename) {
  // The "folder" of the database is a file.
  WriteBytes(dir.filePath(QStringLiteral("plain")), QByteArray("x"));
  THistoryDatabase db(QStringLiteral("nofolder"));
  const auto opened = db.Open(dir.filePath(QStringLiteral("plain/History.db")), kToday);
  EXPECT_FALSE(opened.Ok);
  EXPECT_TRUE(opened.RenamedTo.isEmpty());
  EXPECT_FALSE(opened.Error.isEmpty());
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
}

}  // namespace
