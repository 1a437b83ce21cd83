/*
 * Builds the real main window over a temporary data folder, with recorded messages and fake speech
 * controls, and checks what it shows, stores and reports. The usual path is to put a record into
 * "Vanto.dat", construct the window, which reads that file, and then look up widgets by object
 * name or compare the bytes that closing writes. The order matters: settings and the behaviour of
 * the speech fake have to be in place before the window exists. The settings object is shared
 * between test and window, so values stored on close can be read back through it. The last test
 * constructs the window in its deferred start mode and checks what triggers the rest of the start.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>

#include "browser/librarybrowser.h"
#include "main/ufmain.h"
#include "shared/appdir.h"
#include "shared/atomicfile.h"
#include "shared/settings.h"
#include "support/fake_speech_controls.h"
#include "support/recordingmessenger.h"
#include "support/test_services.h"
#include "support/tempdatafolder.h"
#include "support/mainwindowparts.h"

namespace {

// Windows are locals of the test bodies, so they are destroyed before the fixture's messenger,
// speech fake and settings, to which they are given pointers or references.
class MainWindowTest : public ::testing::Test {
 protected:
  // Only the record in memory is cleared here. No file is written, so a test that does not call
  // SaveSettings starts without "Vanto.dat".
  void SetUp() override { settings.SetRecord(TSettingsRecord{}); }
  // Without speech: the Agent control cannot be created.
  std::unique_ptr<TfrmMain> Open() {
    // Has to be set before the window is constructed, because the constructor already tries to
    // create the control and reports the failure.
    noSpeech.State.FailAgent = true;
    TMainServices services;
    services.Messenger = &messenger;
    services.SpeechFactory = &noSpeech;
    return std::make_unique<TfrmMain>(testServices.Services(services));
  }
  // Default settings with the read mode English, stored in "Vanto.dat".
  bool StoreEnglishReadMode() {
    // The defaults fill the record, so the read mode has to be set after them or it would be
    // overwritten.
    SetDefaultSettings(settings, QSize(1024, 768));
    settings.SetReadMode(TReadMode::English);
    return SaveSettings(settings);
  }
  // Services with speech controls that work and know a Japanese and an English voice.
  TMainServices WorkingSpeech(fakespeech::FakeSpeechControls& speech) {
    // 1041 and 1033 are the Windows language identifiers for Japanese and US English. The caller
    // declares the speech object before the window, because the services carry only a pointer to
    // it.
    speech.State.Modes = {{QStringLiteral("Naoko"), 1041, QStringLiteral("A")},
                          {QStringLiteral("Peter"), 1033, QStringLiteral("B")}};
    TMainServices services;
    services.Messenger = &messenger;
    services.SpeechFactory = &speech;
    return services;
  }
  TempDataFolder folder;
  TRecordingMessenger messenger;
  fakespeech::FakeSpeechControls noSpeech;
  TTestServices testServices;
  // The same object the window works on: a test prepares values through it and, after close(),
  // reads what the window put there.
  TSettings& settings = testServices.settings;
};

// No settings were saved, so the window has to report the failed read and then come up with usable
// defaults.
TEST_F(MainWindowTest, FirstStartWithoutSettingsFile) {
  auto w = Open();
  // The settings message once, then the speech control's own.
  ASSERT_EQ(messenger.texts.size(), 2);
  EXPECT_TRUE(messenger.texts[0].startsWith(QStringLiteral("データファイルの読みこみに失敗しました。")));
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[1], QStringLiteral("AgentClassCreate\r\nthe Agent control is not installed"));

  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo"));
  EXPECT_EQ(w->size(), QSize(520, 336));
  // Centring is computed from the full screen size, not the available area. On a screen of 800 by
  // 800 the window would stand at (800 - 520) / 2 = 140 and (800 - 336) / 2 = 232.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(w->pos(), QPoint((screen.width() - 520) / 2, (screen.height() - 336) / 2));
  EXPECT_EQ(Pages(*w)->currentWidget(), Page(*w, "TabSheet1"));
  EXPECT_TRUE(Button(*w, "ToolButton19")->isChecked());  // 読まない
  EXPECT_TRUE(Button(*w, "ToolButton22")->isChecked());  // 後で読む
  EXPECT_FALSE(Button(*w, "ToolButton21")->isChecked());
  EXPECT_TRUE(Button(*w, "ToolButton1")->isChecked());   // 英文表示
  EXPECT_TRUE(Button(*w, "ToolButton10")->isChecked());  // 和文表示
  EXPECT_FALSE(Button(*w, "ToolButton3")->isChecked());  // 入れ替え
  EXPECT_FALSE(Button(*w, "ToolButton4")->isEnabled());  // hints only while the English is hidden
  EXPECT_EQ(DrillFontFamily(settings), QStringLiteral("ＭＳ Ｐゴシック"));
  EXPECT_EQ(settings.FontSize(), 12);
}

TEST_F(MainWindowTest, NoControlTakesInputMethodText) {
  auto w = Open();
  // findChildren searches recursively, so a control added at any depth is covered. Qt's text
  // editing widgets enable input methods by themselves, so a new one has to switch the attribute
  // off.
  const QList<QWidget*> children = w->findChildren<QWidget*>();
  // Keeps the loop below from passing merely because few or no controls were found.
  ASSERT_GT(children.size(), 20);
  for (QWidget* child : children)
    EXPECT_FALSE(child->testAttribute(Qt::WA_InputMethodEnabled)) << child->metaObject()->className();
}

TEST_F(MainWindowTest, ControlsCarryTheirHintsAndGroups) {
  auto w = Open();
  const std::vector<std::pair<QAction*, QString>> hints = {
      {Button(*w, "ToolButton1"), "英文表示"}, {Button(*w, "ToolButton10"), "和文表示"}, {Button(*w, "ToolButton9"), "英文読み上げ"},
      {Button(*w, "ToolButton2"), "和文読み上げ"}, {Button(*w, "ToolButton19"), "読まない"}, {Button(*w, "ToolButton21"), "先に読む"},
      {Button(*w, "ToolButton22"), "後で読む"}, {Button(*w, "ToolButton8"), "終了"}, {Button(*w, "ToolButton29"), "ヘルプ"},
      {Button(*w, "ToolButton31"), "バージョン情報"}, {Button(*w, "ToolButton6"), "← 戻る"}, {Button(*w, "ToolButton7"), "進む →"},
      {Button(*w, "ToolButton3"), "入れ替え"}, {Button(*w, "ToolButton4"), "ヒント表示 F2"}, {Button(*w, "ToolButton5"), "和文読み上げ F3"},
      {Button(*w, "ToolButton26"), "英文読み上げ F4"}, {Button(*w, "ToolButton12"), "チェック F5"}, {Button(*w, "ToolButton43"), "チェックマージ"},
      {Button(*w, "ToolButton16"), "設定"}, {Button(*w, "ToolButton18"), "エディタ"}, {Button(*w, "ToolButton24"), "一時停止・再開"},
      {Button(*w, "ToolButton34"), "停止"}, {Button(*w, "ToolButton33"), "読み上げ"}, {Button(*w, "ToolButton35"), "キャレット位置から読む"},
      {Button(*w, "ToolButton40"), "キャレット位置の単語読み上げ"}, {Button(*w, "ToolButton37"), "終了"}};
  for (const auto& [action, hint] : hints) {
    EXPECT_EQ(action->toolTip(), hint) << action->objectName().toStdString();
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
  }
  // Text and hint are separate: this button's text says 日本語読み上げ while its hint above says 和文読み上げ.
  EXPECT_EQ(Button(*w, "ToolButton2")->text(), QStringLiteral("日本語読み上げ"));
  EXPECT_EQ(Pages(*w)->tabText(0), QStringLiteral("鍛錬 Write"));
  // In a tab text "&&" stands for one visible ampersand; a single one would mark a shortcut letter
  // instead. tabText returns the text with the escape still in it.
  EXPECT_EQ(Pages(*w)->tabText(1), QStringLiteral("鍛錬 Listen && Read"));
  EXPECT_EQ(Bar(*w, "ToolBar1")->height(), 43);
  EXPECT_EQ(Bar(*w, "ToolBar2")->height(), 40);
  EXPECT_EQ(Bar(*w, "ToolBar3")->height(), 42);
  EXPECT_EQ(Control<QSplitter>(*w, "Splitter1")->handleWidth(), 3);
  EXPECT_FALSE(Control<QSplitter>(*w, "Splitter1")->childrenCollapsible());
  EXPECT_FALSE(Control<QSplitter>(*w, "Splitter2")->childrenCollapsible());

  // Grouped check buttons: exactly one of each group is down (enabled here: there is no speech).
  for (QAction* a : {Button(*w, "ToolButton9"), Button(*w, "ToolButton21")}) a->setEnabled(true);
  // trigger() does nothing on a disabled action, so both buttons had to be enabled first. Pressing
  // this one must release ToolButton19, and ToolButton21 must release ToolButton22.
  Button(*w, "ToolButton9")->trigger();
  EXPECT_TRUE(Button(*w, "ToolButton9")->isChecked());
  EXPECT_FALSE(Button(*w, "ToolButton19")->isChecked());
  Button(*w, "ToolButton21")->trigger();
  EXPECT_FALSE(Button(*w, "ToolButton22")->isChecked());
}

TEST_F(MainWindowTest, WithoutSpeechTheSpeechButtonsStayDisabledAndReadModeIsStoredAsNone) {
  SetDefaultSettings(settings, QSize(1024, 768));
  // The file asks for English reading, so the None found after closing can only come from the
  // window's reaction to the failed speech control.
  settings.SetReadMode(TReadMode::English);
  ASSERT_TRUE(SaveSettings(settings));
  auto w = Open();
  // Exactly one message: the settings file exists this time, so only the speech control complains.
  EXPECT_EQ(messenger.texts, QStringList{QStringLiteral("AgentClassCreate\r\nthe Agent control is not installed")});
  EXPECT_EQ(w->Speech(), nullptr);
  for (QAction* a : {Button(*w, "ToolButton2"), Button(*w, "ToolButton5"), Button(*w, "ToolButton26"), Button(*w, "ToolButton9"), Button(*w, "ToolButton21"),
                     Button(*w, "ToolButton22"), Button(*w, "ToolButton24"), Button(*w, "ToolButton33"), Button(*w, "ToolButton34"), Button(*w, "ToolButton35"),
                     Button(*w, "ToolButton40")})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(Button(*w, "ToolButton19")->isChecked());
  EXPECT_EQ(Memo(*w)->toPlainText(),
            QStringLiteral("音声読み上げは使用できません。\n音声読み上げには、サウンド出力と音声合成エンジン（espeak-ng）が必要です。"));
  w->close();
  w.reset();
  EXPECT_EQ(settings.ReadMode(), TReadMode::None);
  const std::string file = folder.read("Vanto.dat");
  ASSERT_EQ(file.size(), 504u);
  // Offset 0x1F5 is byte 501 of the 504. Looking at the raw byte pins both its place in the file
  // and the stored number; a reordered record or renumbered enum could still satisfy the accessor
  // check above.
  EXPECT_EQ(static_cast<unsigned char>(file[0x1F5]), 2);
}

// The options dialog turns the speech buttons on by their names; no other control
// answers to those requests, and a name that is not a speech button counts as enabled.
TEST_F(MainWindowTest, TheSpeechButtonsAndNoOtherControlFollowWhetherSpeechWorks) {
  auto w = Open();
  ASSERT_EQ(w->Speech(), nullptr);
  const struct {
    const char* name;
    bool speech;
  } rows[] = {
      {"ToolButton2", true},   {"ToolButton5", true},   {"ToolButton26", true}, {"ToolButton9", true},
      {"ToolButton21", true},  {"ToolButton22", true},  {"ToolButton24", true}, {"ToolButton33", true},
      {"ToolButton34", true},  {"ToolButton35", true},  {"ToolButton40", true}, {"ToolButton12", false},
      {"ToolButton19", false}, {"Refresh1", false},
  };
  // Without speech the speech buttons start disabled, so true comes first to make a visible
  // change; then both directions are tried again from a known state.
  for (const bool enabled : {true, false, true}) {
    // The other controls are put into the opposite state first, so that a stray change would show.
    // With enabled true, ToolButton12 is switched off here and must still be off after the call.
    for (const auto& row : rows)
      if (!row.speech) Button(*w, row.name)->setEnabled(!enabled);
    w->SetSpeechButtonsEnabled(enabled);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      QAction* button = Button(*w, row.name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->isEnabled(), row.speech ? enabled : !enabled);
    }
  }
}

TEST_F(MainWindowTest, ClosingWritesTheWindowStateIntoTheSettingsFile) {
  auto w = Open();
  Button(*w, "ToolButton10")->trigger();  // 和文表示 up
  Button(*w, "ToolButton3")->trigger();   // 入れ替え down
  // Without speech this button is disabled and trigger() would be ignored, so it is enabled by
  // hand.
  Button(*w, "ToolButton21")->setEnabled(true);
  Button(*w, "ToolButton21")->trigger();  // 先に読む down
  w->resize(640, 480);
  w->move(30, 40);
  Pages(*w)->setCurrentWidget(Page(*w, "TabSheet2"));
  w->close();
  const std::string file = folder.read("Vanto.dat");
  // The length is checked before the copy below, which reads a whole record from the buffer.
  ASSERT_EQ(file.size(), 504u);
  TSettingsRecord stored;
  // Copying the bytes avoids treating the string's buffer as a record, which would raise alignment
  // and aliasing problems.
  std::memcpy(&stored, file.data(), sizeof stored);
  EXPECT_EQ(stored.MainWidth, 640);
  EXPECT_EQ(stored.MainHeight, 480);
  EXPECT_EQ(stored.MainLeft, 30);
  EXPECT_EQ(stored.MainTop, 40);
  EXPECT_EQ(stored.ActivePage, TPage::ListenRead);
  EXPECT_EQ(stored.ShowJapanese, 0);
  EXPECT_EQ(stored.ShowEnglish, 1);
  EXPECT_EQ(stored.ShuffleOrder, 1);
  EXPECT_EQ(stored.ReadFirst, 1);
  // This test never sets a voice, so the name shows that closing writes the whole record, defaults
  // included, and not just the window state.
  EXPECT_EQ(stored.JpVoiceName.Get(), "Naoko");
}

TEST_F(MainWindowTest, StoredPageAndSizesAreRestored) {
  SetDefaultSettings(settings, QSize(1024, 768));
  settings.SetActivePage(TPage::ListenRead);
  settings.SetMainWidth(700);
  settings.SetMainHeight(500);
  settings.SetMainLeft(10);
  settings.SetMainTop(20);
  // Index 1 must select the Mincho face checked at the end; the first start without a file gives
  // the Gothic one.
  settings.SetFontIndex(1);
  ASSERT_TRUE(SaveSettings(settings));
  auto w = Open();
  EXPECT_EQ(Pages(*w)->currentWidget(), Page(*w, "TabSheet2"));
  // Setting the page at creation is no page change: the speech note stays alone in the memo.
  EXPECT_EQ(Memo(*w)->toPlainText().count(QStringLiteral("音声読み上げは使用できません。")), 1);
  EXPECT_EQ(w->size(), QSize(700, 500));
  EXPECT_EQ(w->pos(), QPoint(10, 20));
  EXPECT_EQ(DrillFontFamily(settings), QStringLiteral("ＭＳ Ｐ明朝"));
}

TEST_F(MainWindowTest, PageHeightAndTreeWidthAreKeptExactlyThroughShowAndClose) {
  // With the 3 pixel handle, tree and list add up to 363, 343 and 1023, while a first start gives
  // a window 520 wide. QSplitter::setSizes spreads a surplus or shortage over its panes in
  // proportion, so handing it the stored widths unadjusted would alter the tree.
  struct TCase {
    int page, tree, list;
  };
  // The defaults first; then a list width that does not fill the rest of the window.
  for (const TCase c : {TCase{200, 160, 200}, TCase{150, 300, 40}, TCase{230, 120, 900}}) {
    SetDefaultSettings(settings, QSize(1024, 768));
    settings.SetPageHeight(c.page);
    settings.SetTreeWidth(c.tree);
    settings.SetListWidth(c.list);
    ASSERT_TRUE(SaveSettings(settings));
    auto w = Open();
    // The splitters get their final layout only when the window is shown, so the sizes are
    // measured after it is exposed.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(Pages(*w)->height(), c.page) << c.page;
    EXPECT_EQ(Tree(*w)->width(), c.tree) << c.tree;
    w->close();
    TSettingsRecord stored;
    const std::string file = folder.read("Vanto.dat");
    ASSERT_EQ(file.size(), sizeof stored);
    std::memcpy(&stored, file.data(), sizeof stored);
    EXPECT_EQ(stored.PageHeight, c.page);
    EXPECT_EQ(stored.TreeWidth, c.tree);
  }
}

// Each start reads what the previous close wrote, so an error of a single pixel would add up over
// the three rounds.
TEST_F(MainWindowTest, PageHeightAndTreeWidthAreKeptExactlyAcrossStarts) {
  SetDefaultSettings(settings, QSize(1024, 768));
  settings.SetMainWidth(700);
  settings.SetMainHeight(500);
  settings.SetPageHeight(230);
  settings.SetTreeWidth(170);
  settings.SetListWidth(200);
  ASSERT_TRUE(SaveSettings(settings));
  for (int start = 0; start < 3; ++start) {
    auto w = Open();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(Control<QSplitter>(*w, "Splitter2")->sizes().value(0), 230) << start;
    // The stored list width of 200 is not kept as such: in a splitter 700 wide the list would get
    // 700 - 170 - 3 = 527.
    EXPECT_EQ(Control<QSplitter>(*w, "Splitter1")->sizes().value(0), 170) << start;
    // The list takes what the tree leaves.
    EXPECT_EQ(Control<QSplitter>(*w, "Splitter1")->sizes().value(1), Control<QSplitter>(*w, "Splitter1")->width() - 170 - Control<QSplitter>(*w, "Splitter1")->handleWidth()) << start;
    w->close();
    EXPECT_EQ(settings.PageHeight(), 230) << start;
    EXPECT_EQ(settings.TreeWidth(), 170) << start;
  }
  // A larger window gives the room to the browser and the list, not to the page and the tree.
  auto w = Open();
  w->show();
  QApplication::processEvents();
  // A splitter without stretch factors scales its panes in proportion, which would widen the tree
  // from 170 to about 218 when the window grows from 700 to 900.
  w->resize(900, 650);
  QApplication::processEvents();
  EXPECT_EQ(Control<QSplitter>(*w, "Splitter2")->sizes().value(0), 230);
  EXPECT_EQ(Control<QSplitter>(*w, "Splitter1")->sizes().value(0), 170);
}

TEST_F(MainWindowTest, PlacesOffEveryScreenComeBackAndSizesStayAboveTheMinimum) {
  SetDefaultSettings(settings, QSize(1024, 768));
  // Both coordinates lie far outside any screen, and the zero sizes below must be raised to the
  // minimum of 515 by 330.
  settings.SetMainLeft(-50000);
  settings.SetMainTop(90000);
  settings.SetMainWidth(0);
  settings.SetMainHeight(0);
  ASSERT_TRUE(SaveSettings(settings));
  auto w = Open();
  EXPECT_EQ(w->size(), QSize(515, 330));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Only the centre has to be on the screen, so the test does not demand one exact place.
  EXPECT_TRUE(screen.contains(w->geometry().center()));
  // The minimum must also hold for later resizing, not just for values read from the file.
  w->resize(100, 100);
  EXPECT_EQ(w->size(), QSize(515, 330));
}

TEST_F(MainWindowTest, UnwritableSettingsFileIsReportedAndTheWindowStillCloses) {
  auto w = Open();
  // Drops the two start messages, so that the count below covers closing alone.
  messenger.Clear();
  // A directory under the file's name makes saving fail whatever the user's permissions are, so
  // the test also works when run as root. It is made after the window has started.
  QDir(folder.path()).mkdir("Vanto.dat");
  w->show();
  // close() returns true only if the close event was accepted, so a failed save must not keep the
  // window open.
  EXPECT_TRUE(w->close());
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_TRUE(messenger.texts[0].contains(QStringLiteral("Vanto.dat")));
  EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindowTest, SettingsOnAFullDiskAreReportedWithTheReasonAndTheOldRecordStays) {
  SetDefaultSettings(settings, QSize(1024, 768));
  ASSERT_TRUE(SaveSettings(settings));
  const std::string before = folder.read("Vanto.dat");
  auto w = Open();
  messenger.Clear();
  // The record in memory now differs from the stored one. Without the move, an unchanged file
  // could also mean that the same bytes had been written again.
  w->move(w->pos() + QPoint(7, 7));
  // The returned errno value is treated as the failure of the save, and its system text must end
  // up in the message.
  atomicfile::SetBeforeRenameHook([](const QString&) { return ENOSPC; });
  w->close();
  // The hook is global and would make saves in later tests fail too. It is removed before the
  // assertions, since a failed ASSERT leaves the test at once.
  atomicfile::SetBeforeRenameHook(nullptr);
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("設定ファイルを保存できませんでした。\r\n") + appdir::SettingsFile() +
                                    QStringLiteral("\r\n") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
  EXPECT_EQ(folder.read("Vanto.dat"), before);
}

}  // namespace

namespace {

// With working speech controls the wrapper is created, the read mode is taken from the
// settings and the character is loaded, shown only when reading is on.
TEST_F(MainWindowTest, WithSpeechTheReadModeComesFromTheSettings) {
  ASSERT_TRUE(StoreEnglishReadMode());
  fakespeech::FakeSpeechControls speech;
  // The fake is declared before the window and so outlives it; the last check still reads its
  // state after the window is gone.
  const TMainServices services = WorkingSpeech(speech);
  auto w = std::make_unique<TfrmMain>(testServices.Services(services));
  ASSERT_NE(w->Speech(), nullptr);
  EXPECT_TRUE(Button(*w, "ToolButton9")->isChecked());
  EXPECT_TRUE(Button(*w, "ToolButton21")->isEnabled());
  EXPECT_TRUE(Button(*w, "ToolButton5")->isEnabled());
  EXPECT_TRUE(Memo(*w)->toPlainText().isEmpty());
  // Being loaded and being visible are separate: the character is visible here because the stored
  // read mode is English.
  ASSERT_NE(speech.State.LoadedCharacter(QStringLiteral("MyChara")), nullptr);
  EXPECT_TRUE(speech.State.LoadedCharacter(QStringLiteral("MyChara"))->IsVisible);
  w.reset();
  EXPECT_EQ(speech.State.Agent, nullptr);  // freed with the window
}

}  // namespace

// Started window first, the speech engine and the folder tree follow the first paint;
// a key that comes sooner waits for them instead of acting as if there were none.
TEST_F(MainWindowTest, WindowFirstStartCompletesAfterTheFirstPaint) {
  ASSERT_TRUE(StoreEnglishReadMode());
  fakespeech::FakeSpeechControls speech;
  const TMainServices services = WorkingSpeech(speech);
  {
    // In this mode the constructor returns with the start still open: no speech, no tree entries
    // and no text box on the hidden page.
    TfrmMain w(testServices.Services(services), nullptr, TfrmMain::TStartup::WindowFirst);
    EXPECT_FALSE(w.Started());
    EXPECT_EQ(w.Speech(), nullptr);
    EXPECT_EQ(Tree(w)->topLevelItemCount(), 0);
    EXPECT_EQ(w.findChild<TReadingMemo*>(QStringLiteral("Memo1")), nullptr);  // the hidden page's text box follows too
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // qWait runs the event loop, which the deferred part of the start needs. The loop gives up
    // after 500 rounds of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !w.Started(); ++i) QTest::qWait(10);
    ASSERT_TRUE(w.Started());
    EXPECT_NE(w.Speech(), nullptr);
    ASSERT_NE(Memo(w), nullptr);
    EXPECT_EQ(Memo(w)->parentWidget(), Page(w, "TabSheet2"));
    EXPECT_TRUE(Button(w, "ToolButton9")->isChecked());
    EXPECT_EQ(Tree(w)->topLevelItemCount(), 1);
  }
  {
    TfrmMain w(testServices.Services(services), nullptr, TfrmMain::TStartup::WindowFirst);
    ASSERT_FALSE(w.Started());
    // A button pressed before the start is complete waits for it.
    Button(w, "ToolButton26")->trigger();
    // No events were processed since construction, so the press itself must have completed the
    // start before returning.
    EXPECT_TRUE(w.Started());
    EXPECT_NE(w.Speech(), nullptr);
  }
  {
    TfrmMain w(testServices.Services(services), nullptr, TfrmMain::TStartup::WindowFirst);
    ASSERT_FALSE(w.Started());
    // The Listen & Read tab chosen before the start is complete has its text box.
    Pages(w)->setCurrentWidget(Page(w, "TabSheet2"));
    // Again without running the event loop: switching the page must create the box within the
    // call.
    ASSERT_NE(Memo(w), nullptr);
    EXPECT_EQ(Memo(w)->parentWidget(), Page(w, "TabSheet2"));
  }
  {
    // A window that comes up on the Listen & Read page makes its text box at once.
    settings.SetActivePage(TPage::ListenRead);
    // Saved to the file because the constructor takes the page from there.
    ASSERT_TRUE(SaveSettings(settings));
    TfrmMain w(testServices.Services(services), nullptr, TfrmMain::TStartup::WindowFirst);
    // The start is still open although the text box exists, so the box is made separately and does
    // not force the speech engine to load.
    EXPECT_FALSE(w.Started());
    EXPECT_EQ(Pages(w)->currentWidget(), Page(w, "TabSheet2"));
    EXPECT_NE(Memo(w), nullptr);
  }
}
