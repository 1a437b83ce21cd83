// Today's review inside the main window: the button and F6 build the queue from a
// history whose days lie in the past, the problems are drilled as a lesson, each
// record lands in its own lesson file and the schedule moves on; a history that
// cannot be used is told once; the review can be switched off.

#include <QAction>
#include <QDate>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QMenu>
#include <QToolButton>

#include "browser/librarybrowser.h"
#include "drill/drillfixture.h"
#include "support/mainwindowrig.h"
#include "history/historystore.h"
#include "main/mainhistory.h"
#include "main/mainreview.h"
#include "main/ufmain.h"
#include "review/reviewschedule.h"
#include "support/mainwindowparts.h"

namespace {

// The texts as the learner reads them, spelled out here so that a changed text fails.
const QString kNothingDueText = QStringLiteral("今日の復習はありません。");
const QString kCannotBuildText = QStringLiteral("今日の復習を作れません。学習記録のファイルを使えません。");
const QString kSettingsText = QStringLiteral("復習の設定...");

const std::int32_t kToday = static_cast<std::int32_t>(QDate::currentDate().toJulianDay());

std::string Lesson(const std::vector<TProblemText>& problems) {
  std::string bytes;
  for (const auto& p : problems) bytes += Sjis(p.japanese) + "\r\n" + p.english + "\r\n" + p.record + "\r\n";
  return bytes;
}

THistoryRow Row(const char* lesson, std::int32_t problem, const char* english, std::int32_t day, std::int32_t wrong) {
  THistoryRow row;
  row.Time = QDate::fromJulianDay(day).startOfDay().toMSecsSinceEpoch();
  row.Day = day;
  row.Lesson = QString::fromUtf8(lesson);
  row.Problem = problem;
  row.English = english;
  row.Keys = 10;
  row.Wrong = wrong;
  return row;
}

class MainWindowReviewTest : public MainWindowRig {
 protected:
  void SetUp() override {
    ResetSettings();
    settings.SetReadMode(TReadMode::None);  // nothing is read aloud after a finished sentence
    ASSERT_TRUE(SaveSettings(settings));
    folder.write(QStringLiteral("1 a/01.txt"), Lesson({{QStringLiteral("おはよう。"), "Good morning.", ""},
                                                       {QStringLiteral("こんばんは。"), "Good evening.", ""},
                                                       {QStringLiteral("おやすみ。"), "Good night.", ""}}));
    folder.write(QStringLiteral("2 b/01.txt"), Lesson({{QStringLiteral("ありがとう。"), "Thank you.", "4,0,0,0,0"},
                                                       {QStringLiteral("どうぞ。"), "Here you are.", ""}}));
    folder.write(ReviewSettingsName(), "DailyNew=1\n");
  }
  void Start() {
    LaunchMainWindow();
    messenger.Clear();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    FileList(*w)->setFocus();
  }
  void History(const std::vector<THistoryRow>& rows) {
    THistoryDatabase db(QStringLiteral("review-fixture"));
    ASSERT_TRUE(db.Open(folder.file(QStringLiteral("History.db"))).Ok);
    ASSERT_TRUE(db.Insert(rows));
  }
  std::vector<THistoryRow> Rows() {
    return w->History().Store().Read<std::vector<THistoryRow>>(
        [](const THistoryDatabase* db) { return db ? db->AllRows() : std::vector<THistoryRow>{}; });
  }
  void Keys(const char* text) { QTest::keyClicks(FileList(*w), QString::fromLatin1(text)); }
};

TEST_F(MainWindowReviewTest, DueProblemsOfEarlierDaysAreDrilledAndWrittenBackIntoTheirOwnFiles) {
  History({Row("1 a/01.txt", 1, "Good morning.", kToday - 1, 0),    // due today
           Row("1 a/01.txt", 2, "Good evening.", kToday, 0),        // due tomorrow
           Row("2 b/01.txt", 1, "Thank you.", kToday - 3, 2)});     // due two days ago
  Start();
  const QList<QAction*> actions = Bar(*w, "ToolBar2")->actions();
  ASSERT_GE(actions.size(), 2);
  EXPECT_EQ(actions[actions.size() - 2], Button(*w, "ToolButton45"));
  EXPECT_TRUE(Button(*w, "ToolButton45")->isVisible());
  EXPECT_FALSE(Button(*w, "ToolButton45")->icon().isNull());

  QTest::keyClick(FileList(*w), Qt::Key_F6);
  w->Review().WaitBuilt();
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join(QStringLiteral("|")).toStdString();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo 今日の復習 (3 問)"));
  // Most overdue first, then the one new problem allowed, in library order.
  EXPECT_EQ(w->Drill().FEnglish, "Thank you.");
  Keys("Thank you.\r");
  EXPECT_EQ(w->Drill().FEnglish, "Good morning.");
  Keys("Good morning.\r");
  EXPECT_EQ(w->Drill().FEnglish, "Good night.");
  Keys("Good night.");
  w->SaveLesson();
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join(QStringLiteral("|")).toStdString();

  EXPECT_EQ(folder.read(QStringLiteral("1 a/01.txt")), Lesson({{QStringLiteral("おはよう。"), "Good morning.", "1,0,0,0,0"},
                                                                {QStringLiteral("こんばんは。"), "Good evening.", ""},
                                                                {QStringLiteral("おやすみ。"), "Good night.", "1,0,0,0,0"}}));
  EXPECT_EQ(folder.read(QStringLiteral("2 b/01.txt")), Lesson({{QStringLiteral("ありがとう。"), "Thank you.", "5,0,0,0,0"},
                                                                {QStringLiteral("どうぞ。"), "Here you are.", ""}}));
  // The history names each problem's own lesson, so the schedule has moved on.
  const review::TSchedules schedules = review::BuildSchedules(Rows());
  EXPECT_EQ(schedules.at({QStringLiteral("2 b/01.txt"), 1, "Thank you."}).DueDay, kToday + 1);
  EXPECT_EQ(schedules.at({QStringLiteral("1 a/01.txt"), 1, "Good morning."}).DueDay, kToday + 6);
  EXPECT_EQ(schedules.at({QStringLiteral("1 a/01.txt"), 3, "Good night."}).DueDay, kToday + 1);

  // Nothing is due any more today but the new problems of the day.
  w->ResetDrill();
  folder.write(ReviewSettingsName(), "DailyNew=0\n");
  w->Review().ApplySettings({true, 30, 0});
  Button(*w, "ToolButton45")->trigger();
  w->Review().WaitBuilt();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], kNothingDueText);
  EXPECT_FALSE(w->Drill().HasLesson());
}

TEST_F(MainWindowReviewTest, AHistoryThatCannotBeUsedIsToldOnceAndTheRestWorks) {
  {
    const std::vector<THistoryMigration> newer = {{1, {"CREATE TABLE t (a INTEGER)"}}, {2, {}}, {3, {}}, {4, {}},
                                                  {5, {}}, {6, {}}, {7, {}}, {8, {}}, {9, {}}};
    THistoryDatabase db(QStringLiteral("review-newer"));
    ASSERT_TRUE(db.Open(folder.file(QStringLiteral("History.db")), QDate::currentDate(), newer).Ok);
  }
  Start();
  w->History().Store().Flush();
  messenger.Clear();
  Button(*w, "ToolButton45")->trigger();
  w->Review().WaitBuilt();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], kCannotBuildText);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  w->LoadLesson(folder.file(QStringLiteral("2 b/01.txt")));
  EXPECT_TRUE(w->Drill().HasLesson());
}

TEST_F(MainWindowReviewTest, SwitchedOffThereIsNoButtonAndF6DoesNothing) {
  Start();
  w->Review().ApplySettings({false, 30, 10});
  EXPECT_FALSE(Button(*w, "ToolButton45")->isVisible());
  EXPECT_EQ(LoadReviewSettings(folder.file(ReviewSettingsName())), (TReviewSettings{false, 30, 10}));
  QTest::keyClick(FileList(*w), Qt::Key_F6);
  EXPECT_FALSE(w->Review().Building());
  EXPECT_FALSE(w->Drill().HasLesson());
  EXPECT_TRUE(messenger.texts.isEmpty());
  // The settings are in the button's own menu.
  auto* button = qobject_cast<QToolButton*>(Bar(*w, "ToolBar2")->widgetForAction(Button(*w, "ToolButton45")));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  EXPECT_EQ(button->menu()->actions().value(0)->text(), kSettingsText);
}

}  // namespace
