// The store: rows handed over return at once and are written by the worker; reads see
// every row handed over before them; damage and failures are reported once each, on
// the thread that made the store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "historytestutil.h"
#include "support/recordingmessenger.h"

namespace {

// The texts as the learner reads them, spelled out here so that a changed text fails.
const QString kRenamedText = QStringLiteral("学習記録のファイルが壊れていたため、別の名前に変えて新しく作り直しました。\r\n");
// The path follows this text directly and more may come after it, so the tests match it with
// startsWith. The other two texts are compared whole, ending in a path.
const QString kWriteFailedText = QStringLiteral("学習記録を書きこめませんでした。書きこめるようになるまで記録を預かり、あとで書きこみます。\r\n");
const QString kWritingAgainText = QStringLiteral("学習記録をまた書きこめるようになりました。預かっていた記録も書きこみました。\r\n");

// Fixed, so that the name of a file put aside is known in advance: it ends in .broken-20261222.
QDate Today() { return QDate(2026, 12, 22); }
// Every try is due at once: the tests decide when a place becomes usable.
std::chrono::milliseconds NoPause(int) { return std::chrono::milliseconds(0); }

class HistoryStoreTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath(QStringLiteral("History.db")); }
  // Gives -1 when the store has no open database, which tells an unusable place from an empty
  // table, whose count is 0.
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
    // Without the wait the file could be missing merely because the worker had not run yet.
    store.Flush();
    EXPECT_FALSE(QFileInfo::exists(Path()));
    for (int i = 1; i <= 50; ++i) store.Record(Row("a.txt", i, "One.", 4, 0, 0, 1.0));
    EXPECT_EQ(Count(store), 50);
    for (int i = 1; i <= 20; ++i) store.Record(Row("a.txt", i, "Two.", 4, 0, 0, 1.0));
    // Destroyed with rows still queued: they are written before it goes.
  }
  THistoryStore store(Path(), messenger, &Today);
  // 50 rows counted before plus the 20 still queued when the first store was destroyed.
  EXPECT_EQ(Count(store), 70);
  // Reports arrive only when events are processed; without this the check for no messages would
  // prove nothing.
  Deliver();
  EXPECT_TRUE(messenger.texts.isEmpty());
}

TEST_F(HistoryStoreTest, ADamagedFileFoundAtStartIsReportedOnceAndPracticeGoesOn) {
  WriteBytes(Path(), QByteArray("garbage, not a database\n").repeated(100));
  THistoryStore store(Path(), messenger, &Today);
  store.Record(Row("a.txt", 1, "One.", 4, 0, 0, 1.0));
  // The read is answered after the row before it, so the worker has met the damage by now and its
  // report is waiting for Deliver.
  EXPECT_EQ(Count(store), 1);
  Deliver();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Warning);
  EXPECT_EQ(messenger.texts[0], kRenamedText + Path() + QStringLiteral(".broken-20261222"));
  EXPECT_TRUE(QFileInfo::exists(Path() + QStringLiteral(".broken-20261222")));
}

TEST_F(HistoryStoreTest, AFileTurnedToNoiseWhileOpenGoesAsideWithOneMessage) {
  const struct {
    const char* name;
    bool byWrite;  // found by writing the next row, else by a read
  } cases[] = {{"found by a read", false}, {"found by a write", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("History.db"));
    // One messenger for each case, so that the size checked below counts that case's messages
    // alone. It stands before the store and so outlives it.
    TRecordingMessenger shown;
    THistoryStore store(path, shown, &Today);
    for (int i = 1; i <= 3; ++i) store.Record(Row("a.txt", i, "One.", 4, 0, 0, 1.0));
    // Also a wait: the three rows must be in the file before it is overwritten, or a late write
    // could land on top of the noise.
    ASSERT_EQ(Count(store), 3);
    WriteBytes(path, Noise(8192));
    if (c.byWrite) {
      store.Record(Row("a.txt", 4, "One.", 4, 0, 0, 1.0));
      // The first three rows went aside with the damaged file. Row 4, whose write met the damage,
      // is not lost but lands in the new file, so the count is 1; in the read case nothing was
      // waiting and it is 0.
      EXPECT_EQ(Count(store), 1);
    } else {
      EXPECT_EQ(Count(store), 0);
    }
    QCoreApplication::processEvents();
    const QString aside = path + QStringLiteral(".broken-20261222");
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_EQ(shown.texts[0], kRenamedText + aside);
    EXPECT_EQ(ReadBytes(aside), Noise(8192));
    store.Record(Row("a.txt", 5, "One.", 4, 0, 0, 1.0));
    // Row 5 goes into the same new file: 1 + 1 = 2 after a write, 0 + 1 = 1 after a read.
    EXPECT_EQ(Count(store), c.byWrite ? 2 : 1);
  }
}

TEST_F(HistoryStoreTest, AnUnusablePlaceIsReportedOnceAndItsRowsAreWrittenWhenItCanBe) {
  // The database's folder is a file: nothing can be made there until it is a folder.
  const QString place = dir.filePath(QStringLiteral("plain"));
  WriteBytes(place, QByteArray("x"));
  const QString path = place + QStringLiteral("/History.db");
  THistoryStore store(path, messenger, &Today, &NoPause);
  for (int i = 0; i < 5; ++i) store.Record(Row("a.txt", i, "One.", 4, 0, 0, 1.0));
  EXPECT_EQ(Count(store), -1);
  // One more failure while the store is already failing; it must not bring a second message.
  store.Record(Row("a.txt", 9, "One.", 4, 0, 0, 1.0));
  store.Flush();
  Deliver();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_TRUE(messenger.texts[0].startsWith(kWriteFailedText + path));
  ASSERT_TRUE(QFile::remove(place));
  // The same name is now a folder, so the database can be made at the unchanged path.
  ASSERT_TRUE(QDir().mkdir(place));
  store.Record(Row("a.txt", 10, "One.", 4, 0, 0, 1.0));
  // Five rows, then number 9, then number 10: 5 + 1 + 1 = 7, so no held row is lost or written
  // twice.
  EXPECT_EQ(Count(store), 7);
  Deliver();
  ASSERT_EQ(messenger.texts.size(), 2);
  EXPECT_EQ(messenger.texts[1], kWritingAgainText + path);
}

TEST_F(HistoryStoreTest, AFileLockedAtStartHoldsTheRowsAndWritesThemWhenFree) {
  {
    THistoryDatabase earlier(QStringLiteral("earlier"));
    ASSERT_TRUE(earlier.Open(Path(), Today()).Ok);
    ASSERT_TRUE(earlier.Insert({Row("a.txt", 1, "One.", 4, 0, 0, 1.0)}));
  }
  // Another program holds the file locked for longer than any wait: not even reading works.
  THistoryDatabase locker(QStringLiteral("locker"));
  ASSERT_TRUE(locker.Open(Path(), Today()).Ok);
  // Fetched by the name given to the locker, so the SQL below runs on the connection the locker
  // has open.
  QSqlDatabase held = QSqlDatabase::database(QStringLiteral("locker"));
  // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first statement that needs
  // one.
  ASSERT_TRUE(QSqlQuery(held).exec(QStringLiteral("BEGIN EXCLUSIVE")));
  THistoryStore store(Path(), messenger, &Today, &NoPause);
  for (int i = 2; i <= 4; ++i) store.Record(Row("a.txt", i, "One.", 4, 0, 0, 1.0));
  // Makes the store meet the lock before it is released; otherwise the worker might start after
  // the ROLLBACK and never see a failure.
  store.Flush();
  ASSERT_TRUE(QSqlQuery(held).exec(QStringLiteral("ROLLBACK")));
  store.Record(Row("a.txt", 5, "One.", 4, 0, 0, 1.0));
  // The row of the earlier database, the three held rows 2 to 4, and row 5.
  EXPECT_EQ(Count(store), 5);
  // A locked file is not a damaged one and must keep its name.
  EXPECT_FALSE(QFileInfo::exists(Path() + QStringLiteral(".broken-20261222")));
  Deliver();
  ASSERT_EQ(messenger.texts.size(), 2);
  EXPECT_TRUE(messenger.texts[0].startsWith(kWriteFailedText + Path()));
  EXPECT_EQ(messenger.texts[1], kWritingAgainText + Path());
}

TEST_F(HistoryStoreTest, AWriteLockedForLongKeepsTheRowsUntilTheLockIsGone) {
  THistoryStore store(Path(), messenger, &Today, &NoPause);
  store.Record(Row("a.txt", 1, "One.", 4, 0, 0, 1.0));
  store.Flush();
  // Another program holds the file locked for writing: every write fails, reads work.
  THistoryDatabase locker(QStringLiteral("locker"));
  ASSERT_TRUE(locker.Open(Path(), Today()).Ok);
  ASSERT_TRUE(locker.Insert({}));
  {
    QSqlDatabase held = QSqlDatabase::database(QStringLiteral("locker"));
    ASSERT_TRUE(held.transaction());
    // This insert takes the write lock, not transaction(), since SQLite's plain BEGIN locks
    // nothing until a statement needs it. The row is never committed.
    QSqlQuery(held).exec(QStringLiteral("INSERT INTO attempts (time, day, lesson, problem, english, keys, wrong, hints, "
                                        "seconds, read_first) VALUES (0,0,'',0,'',0,0,0,0,0)"));
    for (int i = 0; i < 2; ++i) store.Record(Row("a.txt", 2 + i, "One.", 4, 0, 0, 1.0));
    // Only the first row is committed: the two new ones are held by the store, and the locker's
    // own row is not visible to others.
    EXPECT_EQ(Count(store), 1);
    held.rollback();
  }
  store.Record(Row("a.txt", 9, "One.", 4, 0, 0, 1.0));
  // 1 written before the lock, 2 held during it and 1 after it; the locker's row was rolled back.
  EXPECT_EQ(Count(store), 4);
  Deliver();
  // Told once that writing fails, once that it works again.
  ASSERT_EQ(messenger.texts.size(), 2);
  EXPECT_TRUE(messenger.texts[0].startsWith(kWriteFailedText));
  EXPECT_EQ(messenger.texts[1], kWritingAgainText + Path());
}

TEST(HistoryRetryPause, GrowsFromASecondToAMinute) {
  const struct {
    int failures;
    long long ms;
  } rows[] = {{1, 1000}, {2, 2000}, {3, 4000}, {6, 32000}, {7, 60000}, {1000, 60000}};
  // The pause doubles with each failure: the sixth gives 1000 * 2^5 = 32000 ms. The seventh would
  // give 64000 and is held at 60000, and a count of 1000 must stay there too.
  for (const auto& row : rows) EXPECT_EQ(HistoryRetryPause(row.failures).count(), row.ms) << row.failures;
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
  // The Julian day of the recorder's own clock, the 20th, and not of the store's Today, the 22nd.
  want.Day = static_cast<std::int32_t>(QDate(2026, 12, 20).toJulianDay());
  // The lesson's full path less the data folder, with the subfolder kept.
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
