// The store: rows handed over return at once and are written by the worker; reads see
// every row handed over before them; damage and failures are reported once each, on
// the thread that made the store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "historytestutil.h"
#include "support/recordingmessenger.h"

namespace {

QDate Today() { return QDate(2026, 12, 22); }

class HistoryStoreTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath(QStringLiteral("History.db")); }
  std::int64_t Count(THistoryStore& store) {
    return store.Read<std::int64_t>([](const THistoryDatabase* db) { return db ? db->RowCount() : -1; });
  }
  // Delivers the reports the worker posted.
  void Deliver() { QCoreApplication::processEvents(); }
  QTemporaryDir dir;
  TRecordingMessenger messenger;
};

TEST_F(HistoryStoreTest, NoFileIsMadeUntilTheFirstRowAndRowsSurviveTheStore) {
  {
    THistoryStore store(Path(), messenger, &Today);
    store.Flush();
    EXPECT_FALSE(QFileInfo::exists(Path()));
    for (int i = 1; i <= 50; ++i) store.Record(Row("a.txt", i, "One.", 4, 0, 0, 1.0));
    EXPECT_EQ(Count(store), 50);
    for (int i = 1; i <= 20; ++i) store.Record(Row("a.txt", i, "Two.", 4, 0, 0, 1.0));
    // Destroyed with rows still queued: they are written before it goes.
  }
  THistoryStore store(Path(), messenger, &Today);
  EXPECT_EQ(Count(store), 70);
  Deliver();
  EXPECT_TRUE(messenger.texts.isEmpty());
}

TEST_F(HistoryStoreTest, ADamagedFileFoundAtStartIsReportedOnceAndPracticeGoesOn) {
  WriteBytes(Path(), QByteArray("garbage, not a database\n").repeated(100));
  THistoryStore store(Path(), messenger, &Today);
  store.Record(Row("a.txt", 1, "One.", 4, 0, 0, 1.0));
  EXPECT_EQ(Count(store), 1);
  Deliver();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Warning);
  EXPECT_EQ(messenger.texts[0], historytexts::kRenamed + Path() + QStringLiteral(".broken-20261222"));
  EXPECT_TRUE(QFileInfo::exists(Path() + QStringLiteral(".broken-20261222")));
}

TEST_F(HistoryStoreTest, AnUnusablePlaceIsReportedOnceAndRowsAreDropped) {
  WriteBytes(dir.filePath(QStringLiteral("plain")), QByteArray("x"));
  THistoryStore store(dir.filePath(QStringLiteral("plain/History.db")), messenger, &Today);
  for (int i = 0; i < 5; ++i) store.Record(Row("a.txt", i, "One.", 4, 0, 0, 1.0));
  EXPECT_EQ(Count(store), -1);
  store.Record(Row("a.txt", 9, "One.", 4, 0, 0, 1.0));
  store.Flush();
  Deliver();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_TRUE(messenger.texts[0].startsWith(historytexts::kUnusable));
}

TEST_F(HistoryStoreTest, AFailedWriteIsReportedOncePerRun) {
  THistoryStore store(Path(), messenger, &Today);
  store.Record(Row("a.txt", 1, "One.", 4, 0, 0, 1.0));
  store.Flush();
  // Another program holds the file locked for writing: every write fails.
  THistoryDatabase locker(QStringLiteral("locker"));
  ASSERT_TRUE(locker.Open(Path(), Today()).Ok);
  ASSERT_TRUE(locker.Insert({}));
  {
    QSqlDatabase held = QSqlDatabase::database(QStringLiteral("locker"));
    ASSERT_TRUE(held.transaction());
    QSqlQuery(held).exec(QStringLiteral("INSERT INTO attempts (time, day, lesson, problem, english, keys, wrong, hints, "
                                        "seconds, read_first) VALUES (0,0,'',0,'',0,0,0,0,0)"));
    for (int i = 0; i < 2; ++i) {
      store.Record(Row("a.txt", 2 + i, "One.", 4, 0, 0, 1.0));
      store.Flush();
    }
    held.rollback();
  }
  Deliver();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_TRUE(messenger.texts[0].startsWith(historytexts::kWriteFailed));
  // Writing works again once the lock has gone; the failure is not reported again.
  store.Record(Row("a.txt", 9, "One.", 4, 0, 0, 1.0));
  EXPECT_EQ(Count(store), 2);
}

TEST_F(HistoryStoreTest, TheRecorderNamesTheLessonByItsPlaceInTheDataFolder) {
  THistoryStore store(Path(), messenger, &Today);
  const QDateTime at(QDate(2026, 12, 20), QTime(9, 30));
  THistoryRecorder recorder(store, dir.path() + QStringLiteral("/"), [at] { return at; });
  TFinishedProblem p;
  p.LessonFile = dir.path() + QStringLiteral("/level1/lesson.txt");
  p.ProblemNumber = 3;
  p.English = "This is a pen.";
  p.KeysTyped = 16;
  p.WrongKeys = 2;
  p.Hints = 1;
  p.Seconds = 5.25;
  p.ReadFirst = true;
  recorder.ProblemFinished(p);
  const auto rows = store.Read<std::vector<THistoryRow>>([](const THistoryDatabase* db) { return db->AllRows(); });
  ASSERT_EQ(rows.size(), 1u);
  THistoryRow want;
  want.Time = at.toMSecsSinceEpoch();
  want.Day = static_cast<std::int32_t>(QDate(2026, 12, 20).toJulianDay());
  want.Lesson = QStringLiteral("level1/lesson.txt");
  want.Problem = 3;
  want.English = "This is a pen.";
  want.Keys = 16;
  want.Wrong = 2;
  want.Hints = 1;
  want.Seconds = 5.25;
  want.ReadFirst = true;
  EXPECT_EQ(rows[0], want);
}

}  // namespace
