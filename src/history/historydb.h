#pragma once
// The practice history in one SQLite database ("History.db" in the data folder), read
// and written through Qt SQL on one thread. The schema carries a version
// (PRAGMA user_version) and is brought up to date by the migrations in order; a file
// that cannot be opened or is damaged is renamed aside and a new one is made.

#include <QDate>
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

// One problem typed to its end.
struct THistoryRow {
  std::int64_t Time = 0;     // milliseconds since 1970-01-01 UTC
  std::int32_t Day = 0;      // the local calendar day (Julian day number)
  QString Lesson;            // lesson file: its path below the data folder
  std::int32_t Problem = 0;  // 1-based place in the file when it was typed
  std::string English;       // the English line, bytes as in the file
  std::int32_t Keys = 0;     // keys typed
  std::int32_t Wrong = 0;    // wrong keys among them
  std::int32_t Hints = 0;
  double Seconds = 0;        // first key to the last
  bool ReadFirst = false;
  friend bool operator==(const THistoryRow&, const THistoryRow&) = default;
};

// One day's sums.
struct TDayTotals {
  std::int32_t Day = 0;
  std::int64_t Problems = 0;
  std::int64_t Keys = 0;
  std::int64_t Wrong = 0;
  double Seconds = 0;
  friend bool operator==(const TDayTotals&, const TDayTotals&) = default;
};

// One English sentence's sums within a lesson file.
struct TSentenceTotals {
  std::string English;
  std::int64_t Attempts = 0;
  std::int64_t Wrong = 0;
  std::int64_t Hints = 0;
  friend bool operator==(const TSentenceTotals&, const TSentenceTotals&) = default;
};

// The statements that bring the schema from Version - 1 to Version, and a step of
// code run after them (in the same transaction) where SQL alone cannot do it. The
// step is handed the folder that holds the database: the data folder.
struct THistoryMigration {
  int Version;
  std::vector<const char*> Statements;
  bool (*Step)(QSqlDatabase& db, const QString& dataFolder, QString* error) = nullptr;
};
std::span<const THistoryMigration> HistoryMigrations();

// The name a damaged file is given: "<file>.broken-<yyyyMMdd>", with "-2", "-3" ...
// after it when that name is taken.
QString BrokenFileName(const QString& path, const QDate& day);

class THistoryDatabase {
 public:
  // connectionName: unique among the process's Qt SQL connections.
  explicit THistoryDatabase(QString connectionName);
  ~THistoryDatabase();
  THistoryDatabase(const THistoryDatabase&) = delete;
  THistoryDatabase& operator=(const THistoryDatabase&) = delete;

  struct TOpenResult {
    bool Ok = false;
    QString RenamedTo;  // the damaged file's new name, when one was renamed aside
    QString Error;      // why the database cannot be used (Ok false)
    bool Refused = false;  // a file of a newer schema: trying again will not help
  };
  // Opens (or makes) the database at path and migrates it. A damaged file, or one
  // that is no database at all, is renamed aside (with its journal) and a new one made.
  // A file of a newer schema than the migrations know is left alone and refused.
  TOpenResult Open(const QString& path, const QDate& today = QDate::currentDate(),
                   std::span<const THistoryMigration> migrations = HistoryMigrations());
  bool IsOpen() const { return open_; }
  void Close();

  // Appends rows in one transaction. False with *error on failure (nothing written);
  // *damaged tells whether the failure says the file is damaged.
  bool Insert(const std::vector<THistoryRow>& rows, QString* error = nullptr, bool* damaged = nullptr);

  int SchemaVersion() const;
  std::int64_t RowCount() const;
  // Sums per day from fromDay on (all days when fromDay is 0), in day order.
  std::vector<TDayTotals> DayTotals(std::int32_t fromDay = 0) const;
  // Sums per English sentence of one lesson file.
  std::vector<TSentenceTotals> SentenceTotals(const QString& lesson) const;
  // Every row in the order written.
  std::vector<THistoryRow> AllRows() const;

  // True once a read or write has found the file damaged.
  bool FoundDamage() const { return damaged_; }

 private:
  bool OpenConnection(const QString& path, QString* error);
  // Empty when the file checks out; else the check's complaint.
  QString CheckIntegrity(bool* damaged) const;
  bool Migrate(std::span<const THistoryMigration> migrations, QString* error, bool* damaged, bool* refused);
  // Runs a read; a failure that says the file is damaged is remembered.
  bool Exec(QSqlQuery& q) const;
  bool Exec(QSqlQuery& q, const QString& statement) const;

  QString name_;
  QString path_;
  bool open_ = false;
  mutable bool damaged_ = false;
};
