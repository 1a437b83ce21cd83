// The drill inside the main window: keys through the window's key preview, the
// tool buttons, the status bar and the caption.

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "browser/librarybrowser.h"
#include "drill/drillview.h"
#include "drill/drillfixture.h"
#include "main/ufmain.h"
#include "support/test_services.h"

namespace {

// Counts the key presses that reach a widget, modifier keys aside.
class TKeyCounter : public QObject {
 public:
  QList<int> keys;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) keys << key;
    return false;
  }
};

class MainWindowDrillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&Settings, 0, sizeof Settings);
    TMainServices services;
    services.Messenger = &messenger;
    services.WavePlayer = &player;
    w = std::make_unique<TfrmMain>(testServices.Services(services));
    // The folder tree reports its first selection shortly after start-up, and that
    // report empties the drill: let it pass before a test opens a lesson.
    QSignalSpy startupReport(w->Browser->ChangeTimer(), &QTimer::timeout);
    ASSERT_TRUE(startupReport.wait(5000));
    messenger.Clear();  // the settings-file note of the first start
    Settings.SoundOn = 1;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->ListView1->setFocus();
    target = w->ListView1;
    target->installEventFilter(&counter);
  }
  QString WriteLesson(const std::string& english2 = "Two.") {
    const std::string bytes = Sjis(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n\r\n" +
                              Sjis(QStringLiteral("二番目です。")) + "\r\n" + english2 + "\r\n0,0,0,0,0\r\n";
    return folder.write(QStringLiteral("lesson.txt"), bytes);
  }
  void Keys(const char* text) { QTest::keyClicks(target, QString::fromLatin1(text)); }
  TDrill& drill() { return *w->FDrill; }

  TempDataFolder folder;
  QStringList log;
  TRecordingWavePlayer player{log};
  TRecordingMessenger messenger;
  TTestServices testServices;
  std::unique_ptr<TfrmMain> w;
  QWidget* target = nullptr;
  TKeyCounter counter;
};

TEST_F(MainWindowDrillTest, PaintBoxIsTheDrillDisplay) {
  EXPECT_EQ(w->PaintBox1->objectName(), QStringLiteral("PaintBox1"));
  EXPECT_EQ(w->findChild<TDrillView*>(QStringLiteral("PaintBox1")), w->PaintBox1);
}

TEST_F(MainWindowDrillTest, LoadShowsCaptionStatusAndFirstProblem) {
  const QString path = WriteLesson();
  w->LoadLesson(path);
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + path);
  EXPECT_EQ(w->StatusPanel0->text(), QStringLiteral(" 1 / 2 問"));
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral("練習回数 : 0  ヒント回数 : 0"));
  EXPECT_EQ(drill().FJapanese, QStringLiteral("これはペンです。"));
}

TEST_F(MainWindowDrillTest, TypedKeysAreJudgedAndSwallowedEnterGoesOn) {
  w->LoadLesson(WriteLesson());
  Keys("this is");
  EXPECT_EQ(drill().FTyped, "This is");
  EXPECT_TRUE(counter.keys.isEmpty());
  Keys(" a pen.");
  EXPECT_TRUE(drill().FCompleted);
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral("練習回数 : 1  ヒント回数 : 0"));
  EXPECT_EQ(player.played.last(), QStringLiteral("Next.wav"));
  QTest::keyClick(target, Qt::Key_Return);
  EXPECT_EQ(counter.keys, QList<int>{Qt::Key_Return});
  EXPECT_EQ(drill().FProblemIndex, 1);
  EXPECT_EQ(w->StatusPanel0->text(), QStringLiteral(" 2 / 2 問"));
}

TEST_F(MainWindowDrillTest, TabAndBackspaceAreWrongKeysNotFocusMoves) {
  w->LoadLesson(WriteLesson());
  Keys("Th");
  QTest::keyClick(target, Qt::Key_Tab);
  QTest::keyClick(target, Qt::Key_Backspace);
  EXPECT_EQ(drill().FCharPos, 3);
  EXPECT_TRUE(drill().FKeyError);
  EXPECT_TRUE(target->hasFocus());
  EXPECT_EQ(player.played, (QStringList{"Touch.wav", "Touch.wav", "Error.wav", "Error.wav"}));
}

TEST_F(MainWindowDrillTest, ShiftTabIsAWrongKeyNotAFocusMove) {
  w->LoadLesson(WriteLesson());
  Keys("Th");
  // As the window system delivers it: no text.
  QTest::sendKeyEvent(QTest::Click, target, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
  EXPECT_EQ(drill().FCharPos, 3);
  EXPECT_TRUE(drill().FKeyError);
  EXPECT_TRUE(target->hasFocus());
  EXPECT_TRUE(counter.keys.isEmpty());
  EXPECT_EQ(player.played.last(), QStringLiteral("Error.wav"));
}

TEST_F(MainWindowDrillTest, KeysUntouchedWithoutLesson) {
  Keys("ab");
  QTest::keyClick(target, Qt::Key_F8);
  QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(counter.keys, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_F8, Qt::Key_C}));
  EXPECT_TRUE(w->StatusPanel0->text().isEmpty());
  EXPECT_TRUE(player.played.isEmpty());
}

TEST_F(MainWindowDrillTest, FunctionKeysAndButtons) {
  w->LoadLesson(WriteLesson());
  QTest::keyClick(target, Qt::Key_F8);
  EXPECT_EQ(drill().FProblemIndex, 1);
  QTest::keyClick(target, Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_EQ(drill().FProblemIndex, 0);
  EXPECT_EQ(counter.keys, (QList<int>{Qt::Key_F8, Qt::Key_F7}));  // not consumed
  w->ToolButton7->trigger();
  EXPECT_EQ(drill().FProblemIndex, 1);
  w->ToolButton6->trigger();
  EXPECT_EQ(drill().FProblemIndex, 0);

  QTest::keyClick(target, Qt::Key_F5);
  EXPECT_EQ(drill().Figures[2], 1);
  const QFontMetrics m(TDrillView::LampFont());
  const QRect lamp(TDrillView::kCheckedPlace, QSize(m.horizontalAdvance(QStringLiteral("Checked")), m.height()));
  EXPECT_EQ(w->PaintBox1->Picture().pixelColor(lamp.topLeft()), QColor(0, 0, 255));
  w->ToolButton12->trigger();
  EXPECT_EQ(drill().Figures[2], 0);
  EXPECT_EQ(drill().FLesson.FLines[2], "0,0,0,0,0");
}

TEST_F(MainWindowDrillTest, HintButtonFollowsEnglishToggle) {
  w->LoadLesson(WriteLesson());
  ASSERT_TRUE(w->ToolButton1->isChecked());
  EXPECT_FALSE(w->ToolButton4->isEnabled());
  QTest::keyClick(target, Qt::Key_F2);
  EXPECT_EQ(drill().FCharPos, 1);
  // Ctrl+C gives a hint even so, and produces no character.
  QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(drill().FTyped, "This ");
  EXPECT_FALSE(drill().FKeyError);
  EXPECT_EQ(counter.keys, QList<int>{Qt::Key_F2});  // F2 goes on, Ctrl+C is consumed

  w->ToolButton1->trigger();  // "英文表示" up: masked, hints offered, problem restarted
  EXPECT_TRUE(w->ToolButton4->isEnabled());
  EXPECT_EQ(drill().FCharPos, 1);
  EXPECT_EQ(drill().FDisplayText, QString(14, QChar(Settings.MaskChar)));
  QTest::keyClick(target, Qt::Key_F2);
  EXPECT_EQ(drill().FTyped, "This ");
  w->ToolButton4->trigger();
  EXPECT_EQ(drill().FTyped, "This is ");
  EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral("練習回数 : 0  ヒント回数 : 2"));
}

TEST_F(MainWindowDrillTest, ReadAfterDisabledInReadModeNoneOnlyPlaysCue) {
  w->LoadLesson(WriteLesson("Go."));
  ASSERT_TRUE(w->ToolButton22->isChecked());
  ASSERT_FALSE(w->ToolButton22->isEnabled());
  w->ToolButton7->trigger();
  Keys("Go.");
  EXPECT_EQ(player.played.last(), QStringLiteral("Next.wav"));
  EXPECT_FALSE(drill().ReadAfterPending());
}

TEST_F(MainWindowDrillTest, NavigationWithoutLessonDrawsNote) {
  w->ToolButton7->trigger();
  const QFontMetrics m(TDrillView::LampFont());
  const QRect note(TDrillView::kPromptPlace, QSize(m.horizontalAdvance(QStringLiteral("問題が読み込まれていません。")), m.height()));
  int black = 0;
  for (int y = note.top(); y <= note.bottom(); ++y)
    for (int x = note.left(); x <= note.right(); ++x)
      if (w->PaintBox1->Picture().pixelColor(x, y) == QColor(0, 0, 0)) ++black;
  EXPECT_GT(black, 20);
}

TEST_F(MainWindowDrillTest, ResetEmptiesDrillAndWindow) {
  w->LoadLesson(WriteLesson());
  w->Memo1->setPlainText(QStringLiteral("text"));
  w->ResetDrill();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo "));
  EXPECT_TRUE(w->StatusPanel0->text().isEmpty());
  EXPECT_TRUE(w->StatusPanel1->text().isEmpty());
  EXPECT_TRUE(w->Memo1->toPlainText().isEmpty());
  EXPECT_FALSE(drill().HasLesson());
}

TEST_F(MainWindowDrillTest, ExitButtonWritesPracticeBack) {
  w->LoadLesson(WriteLesson());
  Keys("This is a pen.");
  w->ToolButton8->trigger();
  EXPECT_EQ(folder.read(QStringLiteral("lesson.txt")),
            Sjis(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n1,0,0,0,0\r\n" +
                Sjis(QStringLiteral("二番目です。")) + "\r\nTwo.\r\n0,0,0,0,0\r\n");
}

TEST_F(MainWindowDrillTest, KeysOfOtherWindowsAreNotJudged) {
  w->LoadLesson(WriteLesson());
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  QTest::keyClicks(&other, QStringLiteral("Th"));
  EXPECT_EQ(drill().FCharPos, 1);
}

}  // namespace
