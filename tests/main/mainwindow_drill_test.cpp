// The drill inside the main window: keys through the window's key preview, the
// tool buttons, the status bar and the caption.

#include <QAction>
#include <cerrno>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>
#include <functional>

#include "browser/librarybrowser.h"
#include "drill/drillview.h"
#include "drill/drillfixture.h"
#include "history/historystore.h"
#include "main/mainhistory.h"
#include "main/ufmain.h"
#include "shared/appdir.h"
#include "shared/atomicfile.h"
#include "support/test_services.h"
#include "support/mainwindowparts.h"

namespace {

// Counts the key presses that reach a widget, modifier keys aside.
class TKeyCounter : public QObject {
 public:
  QList<int> keys;

 protected:
  // Returning false lets the event go on to the widget, so counting changes nothing. A typed key
  // missing from the list was taken before it got here. Modifiers are left out because QTest
  // presses Shift or Ctrl as keys of their own when a click carries them.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) keys << key;
    return false;
  }
};

// Gives each test a shown window past its first folder report, with the focus in the file list.
// Keys are sent to that list and not to the drill view, so a key the drill judges must have been
// picked up by the window on the way, and the counter shows which ones were let through.
class MainWindowDrillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    TMainServices services;
    services.Messenger = &messenger;
    services.WavePlayer = &player;
    w = std::make_unique<TfrmMain>(testServices.Services(services));
    // The folder tree reports its first selection shortly after start-up, and that
    // report empties the drill: let it pass before a test opens a lesson.
    QSignalSpy startupReport(Library(*w)->ChangeTimer(), &QTimer::timeout);
    ASSERT_TRUE(startupReport.wait(5000));
    messenger.Clear();  // the settings-file note of the first start
    // Several tests compare the cues recorded by the player, so sound has to be on.
    settings.SetSoundOn(1);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    FileList(*w)->setFocus();
    target = FileList(*w);
    target->installEventFilter(&counter);
  }
  // The first problem's record line is left empty and the second holds zeros, so tests can see a
  // missing record being filled in and an existing one staying as it was.
  QString WriteLesson(const std::string& english2 = "Two.") {
    const std::string bytes = Sjis(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n\r\n" +
                              Sjis(QStringLiteral("二番目です。")) + "\r\n" + english2 + "\r\n0,0,0,0,0\r\n";
    return folder.write(QStringLiteral("lesson.txt"), bytes);
  }
  void Keys(const char* text) { QTest::keyClicks(target, QString::fromLatin1(text)); }
  const TDrill& drill() const { return w->Drill(); }

  TempDataFolder folder;
  QStringList log;
  // Built from log, so log has to be declared before it.
  TRecordingWavePlayer player{log};
  TRecordingMessenger messenger;
  TTestServices testServices;
  TSettings& settings = testServices.settings;
  // Declared after the services it was given pointers to, so the window is destroyed before them.
  std::unique_ptr<TfrmMain> w;
  QWidget* target = nullptr;
  TKeyCounter counter;
};

TEST_F(MainWindowDrillTest, PaintBoxIsTheDrillDisplay) {
  EXPECT_EQ(View(*w)->objectName(), QStringLiteral("PaintBox1"));
  EXPECT_EQ(w->findChild<TDrillView*>(QStringLiteral("PaintBox1")), View(*w));
}

TEST_F(MainWindowDrillTest, LoadShowsCaptionStatusAndFirstProblem) {
  const QString path = WriteLesson();
  w->LoadLesson(path);
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + path);
  EXPECT_EQ(Panel(*w, "StatusPanel0")->text(), QStringLiteral(" 1 / 2 問"));
  EXPECT_EQ(Panel(*w, "StatusPanel1")->text(), QStringLiteral("練習回数 : 0  ヒント回数 : 0"));
  EXPECT_EQ(drill().FJapanese, QStringLiteral("これはペンです。"));
}

TEST_F(MainWindowDrillTest, TypedKeysAreJudgedAndSwallowedEnterGoesOn) {
  w->LoadLesson(WriteLesson());
  // A small t is accepted for the capital, and FTyped takes the problem's spelling: "this is"
  // gives "This is".
  Keys("this is");
  EXPECT_EQ(drill().FTyped, "This is");
  EXPECT_TRUE(counter.keys.isEmpty());
  Keys(" a pen.");
  EXPECT_TRUE(drill().FCompleted);
  EXPECT_EQ(Panel(*w, "StatusPanel1")->text(), QStringLiteral("練習回数 : 1  ヒント回数 : 0"));
  EXPECT_EQ(player.played.last(), QStringLiteral("Next.wav"));
  QTest::keyClick(target, Qt::Key_Return);
  // The judged characters never reached the list. Enter both moves the drill on and is let
  // through, so it is the one key counted.
  EXPECT_EQ(counter.keys, QList<int>{Qt::Key_Return});
  EXPECT_EQ(drill().FProblemIndex, 1);
  EXPECT_EQ(Panel(*w, "StatusPanel0")->text(), QStringLiteral(" 2 / 2 問"));
}

TEST_F(MainWindowDrillTest, TabAndBackspaceAreWrongKeysNotFocusMoves) {
  w->LoadLesson(WriteLesson());
  Keys("Th");
  QTest::keyClick(target, Qt::Key_Tab);
  QTest::keyClick(target, Qt::Key_Backspace);
  // FCharPos counts from 1 and points at the next character to type. Two right keys bring it to 3,
  // and the two wrong ones leave it there.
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
  // Backtab would normally move the focus to the previous widget, so the window has to take it
  // before the list does.
  EXPECT_TRUE(target->hasFocus());
  EXPECT_TRUE(counter.keys.isEmpty());
  EXPECT_EQ(player.played.last(), QStringLiteral("Error.wav"));
}

TEST_F(MainWindowDrillTest, KeysUntouchedWithoutLesson) {
  Keys("ab");
  QTest::keyClick(target, Qt::Key_F8);
  QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
  // Without a lesson the window holds nothing back: letters, F8 and Ctrl+C all arrive at the list.
  EXPECT_EQ(counter.keys, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_F8, Qt::Key_C}));
  EXPECT_TRUE(Panel(*w, "StatusPanel0")->text().isEmpty());
  EXPECT_TRUE(player.played.isEmpty());
}

TEST_F(MainWindowDrillTest, FunctionKeysAndButtons) {
  w->LoadLesson(WriteLesson());
  QTest::keyClick(target, Qt::Key_F8);
  EXPECT_EQ(drill().FProblemIndex, 1);
  QTest::keyClick(target, Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_EQ(drill().FProblemIndex, 0);
  EXPECT_EQ(counter.keys, (QList<int>{Qt::Key_F8, Qt::Key_F7}));  // not consumed
  Button(*w, "ToolButton7")->trigger();
  EXPECT_EQ(drill().FProblemIndex, 1);
  Button(*w, "ToolButton6")->trigger();
  EXPECT_EQ(drill().FProblemIndex, 0);

  QTest::keyClick(target, Qt::Key_F5);
  EXPECT_EQ(drill().Figures[2], 1);
  const QFontMetrics m(TDrillView::LampFont());
  // The lamp's rectangle is worked out from the font and place that the view itself publishes, so
  // the tested pixel follows a change of either.
  const QRect lamp(TDrillView::kCheckedPlace, QSize(m.horizontalAdvance(QStringLiteral("Checked")), m.height()));
  EXPECT_EQ(View(*w)->Picture().pixelColor(lamp.topLeft()), QColor(0, 0, 255));
  Button(*w, "ToolButton12")->trigger();
  EXPECT_EQ(drill().Figures[2], 0);
  // This line was empty in the file; by now it holds a full record, with the mark cleared again.
  EXPECT_EQ(drill().FLesson.FLines[2], "0,0,0,0,0");
}

TEST_F(MainWindowDrillTest, HintButtonFollowsEnglishToggle) {
  w->LoadLesson(WriteLesson());
  ASSERT_TRUE(Button(*w, "ToolButton1")->isChecked());
  EXPECT_FALSE(Button(*w, "ToolButton4")->isEnabled());
  QTest::keyClick(target, Qt::Key_F2);
  // With the English in view F2 gives no hint, so the position is still that of the first
  // character.
  EXPECT_EQ(drill().FCharPos, 1);
  // Ctrl+C gives a hint even so, and produces no character.
  QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(drill().FTyped, "This ");
  EXPECT_FALSE(drill().FKeyError);
  EXPECT_EQ(counter.keys, QList<int>{Qt::Key_F2});  // F2 goes on, Ctrl+C is consumed

  Button(*w, "ToolButton1")->trigger();  // "英文表示" up: masked, hints offered, problem restarted
  EXPECT_TRUE(Button(*w, "ToolButton4")->isEnabled());
  EXPECT_EQ(drill().FCharPos, 1);
  // One mask character stands for each of the 14 in "This is a pen.", spaces and full stop
  // included.
  EXPECT_EQ(drill().FDisplayText, QString(14, QChar(settings.MaskChar())));
  QTest::keyClick(target, Qt::Key_F2);
  EXPECT_EQ(drill().FTyped, "This ");
  Button(*w, "ToolButton4")->trigger();
  EXPECT_EQ(drill().FTyped, "This is ");
  // F2 and the button make 2. The Ctrl+C hint given before the restart is not in the count.
  EXPECT_EQ(Panel(*w, "StatusPanel1")->text(), QStringLiteral("練習回数 : 0  ヒント回数 : 2"));
}

TEST_F(MainWindowDrillTest, ReadAfterDisabledInReadModeNoneOnlyPlaysCue) {
  w->LoadLesson(WriteLesson("Go."));
  // The button stays checked although it is disabled, so its checked state alone must not start a
  // reading when the problem is completed.
  ASSERT_TRUE(Button(*w, "ToolButton22")->isChecked());
  ASSERT_FALSE(Button(*w, "ToolButton22")->isEnabled());
  Button(*w, "ToolButton7")->trigger();
  Keys("Go.");
  EXPECT_EQ(player.played.last(), QStringLiteral("Next.wav"));
  EXPECT_FALSE(drill().ReadAfterPending());
}

TEST_F(MainWindowDrillTest, NavigationWithoutLessonDrawsNote) {
  Button(*w, "ToolButton7")->trigger();
  const QFontMetrics m(TDrillView::LampFont());
  const QRect note(TDrillView::kPromptPlace, QSize(m.horizontalAdvance(QStringLiteral("問題が読み込まれていません。")), m.height()));
  // Counts pure black pixels where the note should stand. Smoothed letter edges can come out grey
  // and are not counted, so the test asks for more than 20 and not for an exact number.
  int black = 0;
  for (int y = note.top(); y <= note.bottom(); ++y)
    for (int x = note.left(); x <= note.right(); ++x)
      if (View(*w)->Picture().pixelColor(x, y) == QColor(0, 0, 0)) ++black;
  EXPECT_GT(black, 20);
}

TEST_F(MainWindowDrillTest, ResetEmptiesDrillAndWindow) {
  w->LoadLesson(WriteLesson());
  // Put there by hand, so its disappearance shows that resetting the drill clears the reading
  // page's memo too.
  Memo(*w)->setPlainText(QStringLiteral("text"));
  w->ResetDrill();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo "));
  EXPECT_TRUE(Panel(*w, "StatusPanel0")->text().isEmpty());
  EXPECT_TRUE(Panel(*w, "StatusPanel1")->text().isEmpty());
  EXPECT_TRUE(Memo(*w)->toPlainText().isEmpty());
  EXPECT_FALSE(drill().HasLesson());
}

TEST_F(MainWindowDrillTest, ExitButtonWritesPracticeBack) {
  w->LoadLesson(WriteLesson());
  Keys("This is a pen.");
  Button(*w, "ToolButton8")->trigger();
  // The empty record line of the first problem has become 1,0,0,0,0 after one practice, and the
  // second problem's bytes are as they were.
  EXPECT_EQ(folder.read(QStringLiteral("lesson.txt")),
            Sjis(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n1,0,0,0,0\r\n" +
                Sjis(QStringLiteral("二番目です。")) + "\r\nTwo.\r\n0,0,0,0,0\r\n");
}

TEST_F(MainWindowDrillTest, KeysOfOtherWindowsAreNotJudged) {
  w->LoadLesson(WriteLesson());
  // A top-level window without a parent, so its keys do not belong to the main window and must
  // leave the position at 1.
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  QTest::keyClicks(&other, QStringLiteral("Th"));
  EXPECT_EQ(drill().FCharPos, 1);
}

}  // namespace

namespace {

std::string RecordOf(const std::string& bytes) {
  // The first problem's practice record: the third line.
  std::size_t start = 0;
  // Each pass moves start past one line end. In a fresh lesson two passes land on the empty third
  // line, which gives ""; after one practice the result is "1,0,0,0,0". The bytes need at least
  // three lines ended by CR LF.
  for (int line = 0; line < 2; ++line) start = bytes.find("\r\n", start) + 2;
  return bytes.substr(start, bytes.find("\r\n", start) - start);
}

// While it lives, atomic file writes fail with EIO before the rename, so the old file stays in
// place. The destructor takes the hook out even when an ASSERT leaves the test early; the hook is
// global and would otherwise reach later tests.
struct TCommitFailure {
  TCommitFailure() { atomicfile::SetBeforeRenameHook([](const QString&) { return EIO; }); }
  ~TCommitFailure() { atomicfile::SetBeforeRenameHook(nullptr); }
};

}  // namespace

// However the learner leaves a lesson, its practice figures reach the file first.
TEST_F(MainWindowDrillTest, EveryWayOfLeavingALessonWritesItBack) {
  const QString path = WriteLesson();
  // The folder way emits the browser's report signal directly, so it needs no wait for the change
  // timer.
  const struct {
    const char* name;
    std::function<void(TfrmMain&)> leave;
  } ways[] = {
      {"page switch", [](TfrmMain& m) { Pages(m)->setCurrentWidget(Page(m, "TabSheet2")); }},
      {"folder chosen in the tree", [](TfrmMain& m) { emit Library(m)->FolderChangeReported(Tree(m)->topLevelItem(0)); }},
      {"close box", [](TfrmMain& m) { m.close(); }},
  };
  // Each round loads the same file again, so the count must grow 1, 2, 3. A write lost in one
  // round would also leave the next one behind.
  int practised = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // The first way leaves the reading page in front, so each round goes back to the drill's page
    // before loading.
    Pages(*w)->setCurrentWidget(Page(*w, "TabSheet1"));
    w->LoadLesson(path);
    Keys("this is a pen.");
    way.leave(*w);
    ++practised;
    EXPECT_EQ(RecordOf(folder.read(QStringLiteral("lesson.txt"))), std::to_string(practised) + ",0,0,0,0");
  }
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join(QStringLiteral("|")).toStdString();
}

// A write-back that fails on closing asks before the figures are lost.
TEST_F(MainWindowDrillTest, AFailedWriteBackOnClosingAsksFirst) {
  w->LoadLesson(WriteLesson());
  Keys("this is a pen.");
  // Stays in force to the end of the test, so both attempts to close fail to write. No keeps the
  // window and its lesson; Yes closes it and gives up the figures.
  TCommitFailure failure;
  testServices.questioner.answers = {TAnswer::No};
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(drill().HasLesson());
  ASSERT_EQ(testServices.questioner.texts.size(), 1);
  EXPECT_TRUE(testServices.questioner.texts[0].startsWith(QStringLiteral("練習記録を保存できませんでした。\r\n")));
  EXPECT_TRUE(testServices.questioner.texts[0].endsWith(QStringLiteral("練習記録を保存せずに終了しますか?")));
  testServices.questioner.answers = {TAnswer::Yes};
  EXPECT_TRUE(w->close());
  EXPECT_EQ(testServices.questioner.texts.size(), 2);
  EXPECT_EQ(RecordOf(folder.read(QStringLiteral("lesson.txt"))), "");  // as it was
}

// The end of the session saves what closing does, without a question or a box: nobody
// may be there to answer.
TEST_F(MainWindowDrillTest, SavingForTheEndWritesTheLessonSettingsAndHistoryWithoutAsking) {
  w->LoadLesson(WriteLesson());
  Keys("this is a pen.");
  Button(*w, "ToolButton3")->trigger();  // shuffle: a settings change of the session
  ASSERT_TRUE(Button(*w, "ToolButton3")->isChecked());
  w->SaveForEnd();
  EXPECT_EQ(RecordOf(folder.read(QStringLiteral("lesson.txt"))), "1,0,0,0,0");
  QFile settingsFile(appdir::SettingsFile());
  ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
  const QByteArray record = settingsFile.readAll();
  // Asserted before indexing, since 0x1F3 is 499 and needs a record of at least 500 bytes.
  ASSERT_EQ(record.size(), 504);
  EXPECT_EQ(record[0x1F3], '\x01');
  // The reader may be handed a null database. The empty list then fails the row count below
  // instead of crashing the test.
  const auto rows = w->History().Store().Read<std::vector<THistoryRow>>(
      [](const THistoryDatabase* db) { return db ? db->AllRows() : std::vector<THistoryRow>{}; });
  EXPECT_EQ(rows.size(), 1u);
  // Once saved for the end, the window closes without saving or asking again.
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(testServices.questioner.texts.isEmpty());
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join(QStringLiteral("|")).toStdString();
}

TEST_F(MainWindowDrillTest, SavingForTheEndAsksNothingWhenTheWritesFail) {
  w->LoadLesson(WriteLesson());
  Keys("this is a pen.");
  {
    // Confined to this block, so the failing writes are limited to SaveForEnd.
    TCommitFailure failure;
    w->SaveForEnd();
  }
  EXPECT_EQ(RecordOf(folder.read(QStringLiteral("lesson.txt"))), "");  // as it was
  // The same failure that makes closing ask a question is passed over in silence here.
  EXPECT_TRUE(testServices.questioner.texts.isEmpty());
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join(QStringLiteral("|")).toStdString();
}
