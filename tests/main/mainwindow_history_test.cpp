// The practice history inside the main window: the tool button and F9 open the
// statistics window, practice is recorded, the hardest problems are marked in the
// lesson file, and "Vanto.dat" is never touched by any of it.

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "browser/librarybrowser.h"
#include "drill/drillfixture.h"
#include "history/historystore.h"
#include "statistics/statisticswindow.h"
#include "main/mainhistory.h"
#include "main/statisticsmodule.h"
#include "main/ufmain.h"
#include "support/test_services.h"
#include "support/mainwindowparts.h"

namespace {

// The texts as the learner reads them, spelled out here so that a changed text fails.
const QString kCannotOpenText = QStringLiteral("学習記録のウィンドウを開けません。\r\n");

class MainWindowHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    SetDefaultSettings(settings, QSize(1024, 768));
    ASSERT_TRUE(SaveSettings(settings));
    TMainServices services;
    services.Messenger = &messenger;
    w = std::make_unique<TfrmMain>(testServices.Services(services));
    QSignalSpy startupReport(Library(*w)->ChangeTimer(), &QTimer::timeout);
    ASSERT_TRUE(startupReport.wait(5000));
    messenger.Clear();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    FileList(*w)->setFocus();
  }
  TfrmStatistics* Stats() { return dynamic_cast<TfrmStatistics*>(w->History().Statistics()); }
  void Keys(const char* text) { QTest::keyClicks(FileList(*w), QString::fromLatin1(text)); }
  std::vector<THistoryRow> Rows() {
    return w->History().Store().Read<std::vector<THistoryRow>>(
        [](const THistoryDatabase* db) { return db ? db->AllRows() : std::vector<THistoryRow>{}; });
  }

  TempDataFolder folder;
  TRecordingMessenger messenger;
  TTestServices testServices;
  TSettings& settings = testServices.settings;
  std::unique_ptr<TfrmMain> w;
};

TEST_F(MainWindowHistoryTest, TheButtonAtTheRightEndOfTheSecondBarAndF9OpenOneModelessWindow) {
  const QList<QAction*> actions = Bar(*w, "ToolBar2")->actions();
  ASSERT_FALSE(actions.isEmpty());
  EXPECT_EQ(actions.back(), Button(*w, "ToolButton44"));
  EXPECT_EQ(Button(*w, "ToolButton44")->toolTip(), QStringLiteral("学習記録"));
  EXPECT_FALSE(Button(*w, "ToolButton44")->icon().isNull());
  EXPECT_EQ(Stats(), nullptr);

  // Without a lesson too.
  QTest::keyClick(FileList(*w), Qt::Key_F9);
  TfrmStatistics* stats = Stats();
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(stats->isVisible());
  EXPECT_FALSE(stats->isModal());
  Button(*w, "ToolButton44")->trigger();
  EXPECT_EQ(Stats(), stats);
}

// Where the module is missing or is no library, the learner is told, and the button
// tries again next time.
TEST_F(MainWindowHistoryTest, AModuleThatCannotBeOpenedIsReported) {
  QTemporaryDir empty, broken;
  QFile junk(broken.filePath(QLatin1String(kStatisticsModuleFile)));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a library");
  junk.close();
  struct TCase {
    const char* name;
    QString folder;
    QString reason;  // a part of what the message says after its first line
  } cases[] = {
      {"missing", empty.path(), QStringLiteral("vantolo-statistics.so が見つかりません。")},
      {"no library", broken.path(), junk.fileName()},
  };
  for (const TCase& c : cases) {
    TStatisticsModule module({c.folder});
    w.reset();
    TMainServices services;
    services.Messenger = &messenger;
    services.StatisticsWindows = &module;
    w = std::make_unique<TfrmMain>(testServices.Services(services));
    messenger.Clear();
    for (int press = 0; press < 2; ++press) {
      Button(*w, "ToolButton44")->trigger();
      EXPECT_EQ(Stats(), nullptr) << c.name;
      ASSERT_EQ(messenger.texts.size(), static_cast<qsizetype>(press + 1)) << c.name;
      EXPECT_EQ(messenger.icons.back(), MsgIcon::Error) << c.name;
      EXPECT_TRUE(messenger.texts.back().startsWith(kCannotOpenText)) << c.name;
      EXPECT_TRUE(messenger.texts.back().contains(c.reason)) << c.name << ": " << messenger.texts.back().toStdString();
    }
    w.reset();
  }
}

TEST_F(MainWindowHistoryTest, TheWindowShowsPracticeDoneWhileItWasLeft) {
  w->LoadLesson(folder.write(QStringLiteral("a.txt"), Sjis(QStringLiteral("はい。")) + "\r\nYes.\r\n\r\n"));
  Button(*w, "ToolButton44")->trigger();
  TfrmStatistics* stats = Stats();
  ASSERT_EQ(stats->Shown().Problems.size(), 1u);
  EXPECT_EQ(stats->Shown().Problems[0].Attempts, 0);
  Keys("Yes.");
  EXPECT_EQ(stats->Shown().Problems[0].Attempts, 0);
  // The window comes to the front again (the offscreen platform does not move the
  // activation between windows reliably, so the event is sent here).
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(stats, &activation);
  EXPECT_EQ(stats->Shown().Problems[0].Attempts, 1);
}

// The button, pressed again while the window is open, shows what came since.
TEST_F(MainWindowHistoryTest, TheButtonPressedAgainShowsPracticeDoneMeanwhile) {
  w->LoadLesson(folder.write(QStringLiteral("a.txt"), Sjis(QStringLiteral("はい。")) + "\r\nYes.\r\n\r\n"));
  Button(*w, "ToolButton44")->trigger();
  TfrmStatistics* stats = Stats();
  ASSERT_EQ(stats->Shown().Problems.size(), 1u);
  Keys("Yes.");
  EXPECT_EQ(stats->Shown().Problems[0].Attempts, 0);
  Button(*w, "ToolButton44")->trigger();
  EXPECT_EQ(Stats(), stats);
  EXPECT_EQ(stats->Shown().Problems[0].Attempts, 1);
}

TEST_F(MainWindowHistoryTest, PracticeIsRecordedAndTheHardestAreCheckedInTheLessonFile) {
  const QByteArray settingsBefore = [&] {
    QFile f(folder.file(QStringLiteral("Vanto.dat")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_EQ(settingsBefore.size(), 504);
  const QString path = folder.write(QStringLiteral("level1/lesson.txt"),
                                    Sjis(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n\r\n" +
                                        Sjis(QStringLiteral("二番目です。")) + "\r\nTwo.\r\n0,0,0,0,0\r\n");
  w->LoadLesson(path);
  ASSERT_TRUE(w->Drill().HasLesson());
  Keys("This is a pen.");  // faultless
  Button(*w, "ToolButton7")->trigger();  // 進む
  Keys("Twx\bo.");  // two wrong keys
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Lesson, QStringLiteral("level1/lesson.txt"));
  EXPECT_EQ(rows[1].Problem, 2);
  EXPECT_EQ(rows[1].English, "Two.");
  EXPECT_EQ(rows[1].Keys, 6);
  EXPECT_EQ(rows[1].Wrong, 2);

  Button(*w, "ToolButton44")->trigger();
  TfrmStatistics* stats = Stats();
  ASSERT_NE(stats, nullptr);
  Control<QSpinBox>(*stats, "HardCountBox")->setValue(3);
  Control<QPushButton>(*stats, "CheckButton")->click();
  // Only the problem that needed help is marked, and the file has it at once.
  EXPECT_EQ(w->Drill().Figures[2], 1);
  EXPECT_EQ(folder.read(QStringLiteral("level1/lesson.txt")),
            Sjis(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n1,0,0,0,0\r\n" + Sjis(QStringLiteral("二番目です。")) +
                "\r\nTwo.\r\n1,0,1,0,0\r\n");
  stats->close();
  EXPECT_TRUE(QFile::exists(folder.file(StatisticsSettingsName())));
  QFile f(folder.file(QStringLiteral("Vanto.dat")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), settingsBefore);
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join(QStringLiteral("|")).toStdString();
}

}  // namespace
