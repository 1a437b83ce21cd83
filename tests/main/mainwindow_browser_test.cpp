/*
 * Drives a real main window over a temporary data folder to check what choosing, clicking and
 * refreshing in the library browser does to the reading memo, the drill, the caption and the files
 * on disk. Tests write their files first, call Open() to build the window, then act through the
 * browser and read the widgets back. A folder choice takes effect late, through the browser's
 * change timer, and that report empties the memo and drops the lesson. Open() therefore waits for
 * the start-up report, and tests that change folder or refresh wait for another timeout before
 * they check.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

#include <QMessageBox>
#include <QTabBar>
#include <QWheelEvent>

#include "browser/librarybrowser.h"
#include "drill/drill.h"
#include "drill/drillview.h"
#include "browser/browsertestutil.h"
#include "main/ufmain.h"
#include "drill/drill.h"
#include "shared/codepage.h"
#include "shared/displaytext.h"
#include "shared/settings.h"
#include "support/fake_speech_controls.h"
#include "support/recordingmessenger.h"
#include "support/test_services.h"
#include "support/tempdatafolder.h"
#include "support/mainwindowparts.h"

namespace {

const QString kDoubleByteMessage = QStringLiteral(
    "ファイル中に２バイト文字が混在しています。\r\n２バイト文字を削除してから読みこみなおしてください。\r\n"
    "ここでは、英文しか読み上げできません。");

// Unwraps the conversion with value(), so text passed here must be expressible in the code page.
std::string Sjis(const QString& text) { return codepage::FromUnicode(text).value(); }

// A lesson file of two problems.
std::string LessonBytes(const char* english) {
  // Each problem takes three lines: Japanese, English and five practice figures. The first
  // Japanese line is 8 characters of 2 bytes, so with "This is a pen." the figures start at byte
  // 16 + 2 + 14 + 2 = 34, a split the Shift-JIS test relies on.
  return Sjis(QStringLiteral("これはペンです。")) + "\r\n" + english + "\r\n0,0,0,0,0\r\n" +
         Sjis(QStringLiteral("あれは本です。")) + "\r\nThat is a book.\r\n0,0,0,0,0\r\n";
}

void SetModified(const QString& path, const QDateTime& when) {
  QFile f(path);
  // ReadWrite opens the file without emptying it, and setFileTime needs an open file. A failed
  // ASSERT returns from this helper alone; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

class MainBrowserTest : public ::testing::Test {
 protected:
  // Starts each test from a blank record. Tests that need particular values store them with
  // SaveSettings before the window is built.
  void SetUp() override { settings.SetRecord(TSettingsRecord{}); }

  // FailAgent makes the fake speech fail to start, and the window then has a null Speech(), which
  // Open() checks. The returned struct carries bare pointers to fixture members, so a window must
  // not outlive the fixture.
  TMainServices Services(bool withSpeech) {
    speech.State.FailAgent = !withSpeech;
    TMainServices services;
    services.Messenger = &messenger;
    services.SpeechFactory = &speech;
    return services;
  }
  // Opens the main window and waits for the first folder report after start-up.
  std::unique_ptr<TfrmMain> Open(bool withSpeech = false) {
    auto w = std::make_unique<TfrmMain>(testServices.Services(Services(withSpeech)));
    EXPECT_EQ(w->Speech() != nullptr, withSpeech);
    w->show();
    // A spy sees only timeouts after its creation, so the timer must still be running here; the
    // isActive check confirms that before up to 5 seconds are spent waiting.
    QSignalSpy timeouts(Library(*w)->ChangeTimer(), &QTimer::timeout);
    EXPECT_TRUE(Library(*w)->ChangeTimer()->isActive());
    EXPECT_TRUE(timeouts.wait(5000));
    // Start-up messages are dropped, so tests can expect an exact message list from their own
    // steps.
    messenger.Clear();
    return w;
  }
  void SelectFolderAndWait(TfrmMain& w, QTreeWidgetItem* node) {
    ASSERT_NE(node, nullptr);
    // The spy is in place before the selection changes, so it cannot miss the timeout that the
    // change brings about.
    QSignalSpy timeouts(Library(w)->ChangeTimer(), &QTimer::timeout);
    Tree(w)->setCurrentItem(node);
    ASSERT_TRUE(timeouts.wait(5000));
  }
  void ReadingPage(TfrmMain& w) { Pages(w)->setCurrentWidget(Page(w, "TabSheet2")); }
  // Opens a file by clicking its row in the list, as a user would. A caption that is not listed
  // gives a negative row and fails here instead of clicking elsewhere.
  void Open(TfrmMain& w, const QString& caption, Qt::MouseButton button = Qt::LeftButton) {
    const int row = RowOf(*Library(w), caption);
    ASSERT_GE(row, 0) << caption.toStdString();
    ClickRow(*Library(w), row, button);
  }
  // True as soon as one of the three is enabled. EXPECT_FALSE on it therefore proves that all
  // three are off, while a true result would not prove that all are on.
  bool ReadingButtonsEnabled(TfrmMain& w) {
    const bool any = Button(w, "ToolButton33")->isEnabled() || Button(w, "ToolButton35")->isEnabled() || Button(w, "ToolButton40")->isEnabled();
    return any;
  }

  TempDataFolder data;
  TRecordingMessenger messenger;
  TTestServices testServices;
  // Bound to a member of testServices, so it must stay declared after it.
  TSettings& settings = testServices.settings;
  fakespeech::FakeSpeechControls speech;
};

TEST_F(MainBrowserTest, StartUpBuildsTheTreeAndTheFirstReportClearsTheDrill) {
  data.write("root.txt", "x");
  data.write("Lessons/a.txt", "x");
  // Built by hand, since Open() would wait out the first report and hide the state before it.
  TfrmMain w(testServices.Services(Services(false)));
  w.show();
  EXPECT_EQ(Control<QSplitter>(w, "Splitter1"), Library(w));
  EXPECT_EQ(Tree(w)->topLevelItem(0)->text(0), QStringLiteral("Vanto"));
  EXPECT_EQ(FolderNodeCaptions(*Library(w)), QStringList({"Lessons"}));
  EXPECT_EQ(ListCaptions(*Library(w)), QStringList({"root.txt"}));
  EXPECT_EQ(w.BrowserImages().Count(), 5);
  // Without speech the note stands in the memo until the first report.
  EXPECT_FALSE(Memo(w)->toPlainText().isEmpty());
  QSignalSpy timeouts(Library(w)->ChangeTimer(), &QTimer::timeout);
  ASSERT_TRUE(timeouts.wait(5000));
  EXPECT_TRUE(Memo(w)->toPlainText().isEmpty());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantolo "));
}

TEST_F(MainBrowserTest, ListStyleAndColumnWidthsComeFromTheSettingsAndGoBackAtClose) {
  SetDefaultSettings(settings, QSize(1024, 768));
  settings.SetFileListStyle(kDetails);
  settings.SetNameColumnWidth(210);
  settings.SetSizeColumnWidth(90);
  settings.SetDateColumnWidth(150);
  // Saved before Open(), because the window takes up its list style and column widths while
  // starting.
  ASSERT_TRUE(SaveSettings(settings));
  data.write("a.txt", "x");
  auto w = Open();
  EXPECT_EQ(Library(*w)->ViewStyle(), kDetails);
  EXPECT_EQ(Library(*w)->ColumnWidth(0), 210);
  EXPECT_EQ(Library(*w)->ColumnWidth(1), 90);
  EXPECT_EQ(Library(*w)->ColumnWidth(2), 150);
  // These differ from the loaded 210, 90 and 150, so the values found in the settings after
  // close() must have come from the list.
  Library(*w)->SetColumnWidths(230, 70, 160);
  w->close();
  EXPECT_EQ(settings.NameColumnWidth(), 230);
  EXPECT_EQ(settings.SizeColumnWidth(), 70);
  EXPECT_EQ(settings.DateColumnWidth(), 160);
}

TEST_F(MainBrowserTest, TheDateFitsTheDefaultColumnWidthWithTheListsFont) {
  SetDefaultSettings(settings, QSize(1024, 768));
  settings.SetFileListStyle(kDetails);
  ASSERT_TRUE(SaveSettings(settings));
  // The widest digits of the year, month, day and time.
  SetModified(data.write("a.txt", "x"), QDateTime(QDate(2028, 12, 28), QTime(20, 58, 0)));
  auto w = Open();
  QTreeView* view = Library(*w)->DetailsView();
  ASSERT_EQ(Library(*w)->ColumnWidth(TFileListModel::DateColumn), 140);
  const QModelIndex cell = Library(*w)->ListModel()->index(0, TFileListModel::DateColumn);
  ASSERT_TRUE(cell.isValid());
  EXPECT_EQ(cell.data().toString(), QStringLiteral("2028/12/28 20:58"));
  // What the cell needs with its margins against what it has: nothing is elided.
  QStyleOptionViewItem option;
  // initFrom takes the font of the viewport, so the view's own font and metrics are set over it.
  // Otherwise the size hint could be measured with another font than the view's.
  option.initFrom(view->viewport());
  option.font = view->font();
  option.fontMetrics = view->fontMetrics();
  option.decorationSize = view->iconSize();
  const int needed = view->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
  EXPECT_LE(needed, view->visualRect(cell).width());
  // Checked apart from the cell's real width, so the text has to fit the default even if the view
  // had laid the column out wider.
  EXPECT_LE(needed, 140);
}

TEST_F(MainBrowserTest, ReadingPageShowsACleanTextWithoutSpeechButReadingStaysOff) {
  const QString path = data.write("story.txt", "Hello world.\r\nSecond line.  \r\n\r\n \t\r\n");
  auto w = Open();
  ReadingPage(*w);
  Open(*w, "story.txt");
  // The trailing spaces and the blank lines at the end are gone, and QPlainTextEdit gives line
  // ends back as \n although the file has CR LF.
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Hello world.\nSecond line."));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + path);
  EXPECT_FALSE(ReadingButtonsEnabled(*w));  // no speech engine
  EXPECT_TRUE(Memo(*w)->hasFocus());
  EXPECT_TRUE(messenger.texts.isEmpty());
}

TEST_F(MainBrowserTest, ReadingPageWithSpeechStopsSpeakingAndEnablesReadingForACleanText) {
  data.write("story.txt", "Hello world.");
  data.write("mixed.txt", "A " + Sjis(QStringLiteral("ペン")) + ".");
  auto w = Open(true);
  ReadingPage(*w);
  // Switched off first, because buttons that were already enabled could not show that opening the
  // file enables them.
  for (QAction* a : {Button(*w, "ToolButton24"), Button(*w, "ToolButton34"), Button(*w, "ToolButton33"), Button(*w, "ToolButton35"), Button(*w, "ToolButton40")})
    a->setEnabled(false);
  // Forgets the calls made during start-up, so a StopAll found below belongs to this opening.
  speech.State.ClearLog();
  Open(*w, "story.txt");
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Hello world."));
  for (QAction* a : {Button(*w, "ToolButton24"), Button(*w, "ToolButton34"), Button(*w, "ToolButton33"), Button(*w, "ToolButton35"), Button(*w, "ToolButton40")})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  // rfind with position 0 tests the start of an entry, so a StopAll logged with more text after it
  // counts too.
  EXPECT_NE(std::find_if(speech.State.Log.begin(), speech.State.Log.end(),
                         [](const std::string& call) { return call.rfind("StopAll", 0) == 0; }),
            speech.State.Log.end());

  // A refused text turns the three reading buttons off and leaves pause and stop alone.
  Button(*w, "ToolButton24")->setEnabled(false);
  Open(*w, "mixed.txt");
  EXPECT_EQ(messenger.texts, QStringList({kDoubleByteMessage}));
  EXPECT_FALSE(ReadingButtonsEnabled(*w));
  // Button 24 was disabled by hand and button 34 was enabled by the first opening; each has kept
  // its state through the refusal.
  EXPECT_FALSE(Button(*w, "ToolButton24")->isEnabled());
  EXPECT_TRUE(Button(*w, "ToolButton34")->isEnabled());
}

TEST_F(MainBrowserTest, ReadingPageSpeechFailureWhileStoppingIsReportedAndTheTextStillOpens) {
  const QString path = data.write("story.txt", "Hello world.");
  auto w = Open(true);
  ReadingPage(*w);
  // The failure is limited to StopAll and to this one opening. Clearing the set afterwards lets
  // later stops succeed, such as one made while the window goes away.
  speech.State.FailCalls = {"StopAll"};
  Open(*w, "story.txt");
  speech.State.FailCalls.clear();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("fake failure: StopAll"));
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Hello world."));
  EXPECT_TRUE(Button(*w, "ToolButton33")->isEnabled());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + path);
}

TEST_F(MainBrowserTest, ALongPathIsCutInTheCaptionKeepingItsFileName) {
  // 240 characters for the folder and 244 for the file keep each name below the usual limit of 255
  // bytes, while the whole path passes 480 characters.
  const QString folder(240, QLatin1Char('F'));
  const QString name = QString(240, QLatin1Char('n')) + QStringLiteral(".txt");
  data.write(folder + QLatin1Char('/') + name, "Hello world.");
  // Rows whose caption starts at their left, where the click lands.
  SetDefaultSettings(settings, QSize(1024, 768));
  settings.SetFileListStyle(kDetails);
  ASSERT_TRUE(SaveSettings(settings));
  auto w = Open();
  ReadingPage(*w);
  SelectFolderAndWait(*w, Tree(*w)->topLevelItem(0)->child(0));
  Open(*w, name);
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join("|").toStdString();
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Hello world.")) << w->windowTitle().toStdString();
  const QString caption = w->windowTitle();
  // The limit applies to the path alone, so the fixed prefix is added to it. The path's start and
  // end must both survive, which puts the cut in its middle.
  EXPECT_LE(caption.size(), QStringLiteral("Vantolo ").size() + displaytext::kMaxShown);
  EXPECT_TRUE(caption.startsWith(QStringLiteral("Vantolo ") + data.path()));
  EXPECT_TRUE(caption.endsWith(QStringLiteral("nnn.txt")));
}

TEST_F(MainBrowserTest, ReadingPageTextWithAJapaneseCharacterIsShownOnceRefused) {
  const QString path = data.write("mixed.txt", "This is a " + Sjis(QStringLiteral("ペン")) + ".\r\nAnd more " +
                                                  Sjis(QStringLiteral("漢字")) + "\r\n\r\n");
  auto w = Open();
  ReadingPage(*w);
  Open(*w, "mixed.txt");
  // Double-byte characters stand on two lines, yet the message comes once, and the memo still
  // takes the whole text.
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], kDoubleByteMessage);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("This is a ペン.\nAnd more 漢字"));
  EXPECT_FALSE(ReadingButtonsEnabled(*w));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + path);
}

TEST_F(MainBrowserTest, ReadingPageUnreadableItemLeavesTheMemoEmptyWithoutAMessage) {
  data.write("story.txt", "Some text.");
  // A folder named like a text file: the list shows it as an item of size 0, but it cannot be read
  // as a file.
  QDir().mkpath(data.file("old.txt"));
  auto w = Open();
  ReadingPage(*w);
  Open(*w, "story.txt");
  // Guards the next step: an empty memo proves something only if there was text in it before.
  ASSERT_FALSE(Memo(*w)->toPlainText().isEmpty());
  Open(*w, "old.txt");
  EXPECT_TRUE(Memo(*w)->toPlainText().isEmpty());
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + data.file("old.txt"));
  EXPECT_FALSE(ReadingButtonsEnabled(*w));
  EXPECT_EQ(RowOf(*Library(*w), "old.txt") >= 0, true);
  EXPECT_EQ(Library(*w)->ListModel()->CellText(RowOf(*Library(*w), "old.txt"), TFileListModel::SizeColumn),
            QStringLiteral("0"));
}

TEST_F(MainBrowserTest, ChoosingAnotherFolderDropsTheReadingText) {
  data.write("story.txt", "Some text.");
  data.write("Lessons/a.txt", "x");
  auto w = Open();
  ReadingPage(*w);
  Open(*w, "story.txt");
  ASSERT_FALSE(Memo(*w)->toPlainText().isEmpty());
  SelectFolderAndWait(*w, FolderNode(*Library(*w), "Lessons"));
  EXPECT_TRUE(Memo(*w)->toPlainText().isEmpty());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo "));
  EXPECT_EQ(ListCaptions(*Library(*w)), QStringList({"a.txt"}));
}

TEST_F(MainBrowserTest, RefreshSelectsTheRootAndItsReportDropsTheText) {
  data.write("root.txt", "x");
  data.write("Lessons/story.txt", "Some text.");
  auto w = Open();
  ReadingPage(*w);
  SelectFolderAndWait(*w, FolderNode(*Library(*w), "Lessons"));
  Open(*w, "story.txt");
  ASSERT_FALSE(Memo(*w)->toPlainText().isEmpty());
  // Created after the tree was built, so its node can appear only if the refresh reads the folders
  // again.
  QDir().mkpath(data.file("Added"));

  QSignalSpy timeouts(Library(*w)->ChangeTimer(), &QTimer::timeout);
  Button(*w, "Refresh1")->trigger();
  EXPECT_EQ(Button(*w, "Refresh1")->text(), QStringLiteral("最新の情報に更新(&R)"));
  // Lessons was selected before, so the refresh itself has moved the selection to the root, ahead
  // of the timer.
  EXPECT_EQ(Library(*w)->SelectedNode(), Tree(*w)->topLevelItem(0));
  EXPECT_EQ(FolderNodeCaptions(*Library(*w)), QStringList({"Added", "Lessons"}));
  EXPECT_EQ(ListCaptions(*Library(*w)), QStringList({"root.txt"}));
  EXPECT_FALSE(Memo(*w)->toPlainText().isEmpty());  // dropped by the report, not by the rebuild
  ASSERT_TRUE(timeouts.wait(5000));
  EXPECT_TRUE(Memo(*w)->toPlainText().isEmpty());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo "));
}

TEST_F(MainBrowserTest, ClickOnEmptySpaceAndEnterOnTheFocusMarkOpenNothing) {
  const QString a = data.write("a.txt", "Text a.");
  data.write("b.txt", "Text b.");
  auto w = Open();
  ReadingPage(*w);
  Open(*w, "a.txt");
  ASSERT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Text a."));
  data.write("a.txt", "Changed on disk.");  // a reload would show this
  ClickListSpace(*Library(*w));
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Text a."));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);
  // The click on free space has cleared the selection, but a list view can keep its current index
  // from the earlier click. Enter must not open that row.
  ASSERT_TRUE(Library(*w)->SelectedRows().empty());
  QTest::keyClick(Library(*w)->ActiveListView(), Qt::Key_Return);
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Text a."));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);

  // Enter on a selected item opens it.
  Library(*w)->ActiveListView()->selectionModel()->select(Library(*w)->ListModel()->index(RowOf(*Library(*w), "b.txt"), 0),
                                                        QItemSelectionModel::ClearAndSelect);
  // select() changes the selection without moving the current index, so b.txt opening shows that
  // Enter goes by the selection and not by the focus mark.
  QTest::keyClick(Library(*w)->ActiveListView(), Qt::Key_Return);
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Text b."));
}

TEST_F(MainBrowserTest, RightClickOpensLikeALeftClick) {
  data.write("a.txt", "Text a.");
  auto w = Open();
  ReadingPage(*w);
  Open(*w, "a.txt", Qt::RightButton);
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Text a."));
}

TEST_F(MainBrowserTest, DataFolderCaptionFolderOpensTheDataFoldersFiles) {
  // Two files of one name with different contents. The list shows the one inside ヘルプ, but opening
  // it must load the one directly in the data folder, and the text tells which was read.
  const QString own = data.write("own.txt", "From the data folder.");
  data.write("ヘルプ/own.txt", "From the folder itself.");
  auto w = Open();
  ReadingPage(*w);
  SelectFolderAndWait(*w, FolderNode(*Library(*w), "ヘルプ"));
  EXPECT_EQ(ListCaptions(*Library(*w)), QStringList({"own.txt"}));
  Open(*w, "own.txt");
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("From the data folder."));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + own);
}

TEST_F(MainBrowserTest, WritePageOpeningResetsAndGivesTheDrillTheFocus) {
  data.write("a.txt", LessonBytes("This is a pen."));
  auto w = Open();
  ASSERT_EQ(Pages(*w)->currentWidget(), Page(*w, "TabSheet1"));
  // A widget reports focus only while its window is active, so the window is activated before the
  // drill can be seen to take the focus.
  QApplication::setActiveWindow(w.get());
  Open(*w, "a.txt");
  EXPECT_TRUE(View(*w)->hasFocus());
}

// Writes bytes to a file whose name is given as the file system's bytes.
void WriteNamed(const QByteArray& path, const std::string& bytes) {
  // The name goes to the system call as raw bytes, past Qt's file name conversion, which these
  // names would not survive. One write() must take the whole buffer, which suits the short
  // contents used here.
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path.toStdString();
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

std::string ReadNamed(const QByteArray& path) {
  std::string bytes;
  const int fd = ::open(path.constData(), O_RDONLY);
  // No lesson holds this text, so comparing with expected bytes fails on a missing file, and the
  // failure names the cause.
  if (fd < 0) return "(missing)";
  char buffer[4096];
  // Reads pieces of up to 4096 bytes. Both 0 at the end and -1 on an error end the loop, so after
  // an error the result is what was read so far.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

TEST_F(MainBrowserTest, ShiftJisNamesAreShownDecodedAndOpenedByTheirBytes) {
  const QByteArray root = QFile::encodeName(data.path()) + "/";
  // In the file names the dot ends the last hex escape; a hex digit in its place would be taken
  // into the escape and change the byte.
  const QByteArray lesson = root + "\x97\xFB\x8F\x4B.txt";           // 練習.txt
  const QByteArray folder = root + "\x8F\x89\x8B\x89";               // 初級
  const QByteArray story = folder + "/\x95\xA8\x8C\xEA.txt";         // 物語.txt
  const QByteArray broken = root + "\xFF\xFE.txt";                    // neither UTF-8 nor code page 932
  WriteNamed(lesson, LessonBytes("This is a pen."));
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  WriteNamed(story, "Once upon a time.");
  WriteNamed(broken, "Broken name.");
  auto w = Open();
  // The bytes FF and FE each become one U+FFFD. That shown text is what finds the row later, while
  // the file has to be opened by its real bytes.
  EXPECT_EQ(ListCaptions(*Library(*w)), QStringList({QStringLiteral("練習.txt"), QStringLiteral("\uFFFD\uFFFD.txt")}));
  EXPECT_EQ(FolderNodeCaptions(*Library(*w)), QStringList({QStringLiteral("初級")}));

  // Write page: the lesson opens, its caption reads as shown, and the practice goes back
  // into the same file.
  Open(*w, QStringLiteral("練習.txt"));
  EXPECT_TRUE(messenger.texts.isEmpty()) << messenger.texts.join(u'|').toStdString();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + data.path() + QStringLiteral("/練習.txt"));
  EXPECT_EQ(w->Drill().FJapanese, QStringLiteral("これはペンです。"));
  // Typing the whole first sentence completes one practice, which gives SaveLesson a changed
  // figure to write.
  for (char c : std::string("This is a pen.")) QTest::keyClick(w.get(), c);
  w->SaveLesson();
  EXPECT_NE(ReadNamed(lesson), LessonBytes("This is a pen."));
  // The first 34 bytes are the Japanese and English lines and must come back unchanged; the
  // difference lies in the record after them. A missing file would pass the check above but fails
  // this one.
  EXPECT_EQ(ReadNamed(lesson).substr(0, 34), LessonBytes("This is a pen.").substr(0, 34));

  // Listen & Read: a name of neither encoding opens too, and so does a file in a
  // folder of a Shift-JIS name.
  ReadingPage(*w);
  Open(*w, QStringLiteral("\uFFFD\uFFFD.txt"));
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Broken name."));
  SelectFolderAndWait(*w, FolderNode(*Library(*w), QStringLiteral("初級")));
  EXPECT_EQ(ListCaptions(*Library(*w)), QStringList({QStringLiteral("物語.txt")}));
  Open(*w, QStringLiteral("物語.txt"));
  EXPECT_EQ(Memo(*w)->toPlainText(), QStringLiteral("Once upon a time."));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + data.path() + QStringLiteral("/初級/物語.txt"));
  // The window goes first, while its files still exist. The files are removed before rmdir, which
  // takes only an empty folder.
  w.reset();
  // Names Qt cannot remove with the folder.
  for (const QByteArray& path : {lesson, story, broken}) ::unlink(path.constData());
  ::rmdir(folder.constData());
}

// Lessons on the Write page.

TEST_F(MainBrowserTest, OpeningALessonWhileAnotherIsOpenWritesTheFirstBack) {
  const QString a = data.write("a.txt", LessonBytes("This is a pen."));
  const QString b = data.write("b.txt", LessonBytes("This is a cat."));
  auto w = Open();
  Open(*w, "a.txt");
  ASSERT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);
  // Nothing is typed, so a write-back yields the same bytes and contents cannot reveal it. An old
  // time stamp can: a write moves it away from 2001.
  const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
  SetModified(a, old);
  Open(*w, "b.txt");
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + b);
  EXPECT_NE(QFileInfo(a).lastModified(), old);  // written back before b was loaded
  // The two lessons differ in one word, so this shows the backup following the lesson opened last
  // and not the one just written back.
  EXPECT_EQ(data.read("Backup.bak"), data.read("b.txt"));
}

TEST_F(MainBrowserTest, ChoosingAnotherFolderWritesTheLessonBackBeforeDroppingIt) {
  const QString a = data.write("a.txt", LessonBytes("This is a pen."));
  data.write("Lessons/b.txt", LessonBytes("This is a cat."));
  auto w = Open();
  Open(*w, "a.txt");
  ASSERT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);
  const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
  SetModified(a, old);
  SelectFolderAndWait(*w, FolderNode(*Library(*w), "Lessons"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo "));
  EXPECT_NE(QFileInfo(a).lastModified(), old);
  // The figures were already zeros and no key was typed, so the rewritten file has the same bytes
  // and only its time has changed.
  EXPECT_EQ(data.read("a.txt"), LessonBytes("This is a pen."));
}

TEST_F(MainBrowserTest, RefreshDropsTheLessonAfterTheDelay) {
  const QString a = data.write("a.txt", LessonBytes("This is a pen."));
  auto w = Open();
  Open(*w, "a.txt");
  ASSERT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);
  QSignalSpy timeouts(Library(*w)->ChangeTimer(), &QTimer::timeout);
  Button(*w, "Refresh1")->trigger();
  // The trigger alone leaves the lesson open; the report after the timeout is what drops it.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);
  ASSERT_TRUE(timeouts.wait(5000));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo "));
}

TEST_F(MainBrowserTest, ClickOnEmptySpaceLeavesTheLessonOpen) {
  const QString a = data.write("a.txt", LessonBytes("This is a pen."));
  auto w = Open();
  Open(*w, "a.txt");
  ASSERT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);
  const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
  SetModified(a, old);
  ClickListSpace(*Library(*w));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo ") + a);
  // The planted time still stands, so the click has caused no write-back either.
  EXPECT_EQ(QFileInfo(a).lastModified(), old);
}

}  // namespace

namespace {

// Makes a wheel event over the middle of a widget. Qt counts the angle in eighths of a degree, so
// -120 is 15 degrees, one notch of an ordinary wheel turned towards the user.
QWheelEvent WheelDown(QWidget* over) {
  const QPointF at(over->width() / 2.0, over->height() / 2.0);
  return QWheelEvent(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
}

}  // namespace

// After a file is opened the keys go to its page, and the page tabs change only by a click.
TEST_F(MainBrowserTest, KeysAndTheWheelStayOnTheOpenedPage) {
  data.write("a.txt", LessonBytes("This is a pen."));
  auto w = Open();
  w->activateWindow();
  // Until the window is active QApplication::focusWidget() can be null, and the key clicks below
  // are sent to that widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  Open(*w, "a.txt");
  EXPECT_TRUE(View(*w)->hasFocus());
  QTabBar* tabs = Pages(*w)->tabBar();
  EXPECT_EQ(tabs->focusPolicy(), Qt::NoFocus);
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {"ctrl_page_down", Qt::Key_PageDown, Qt::ControlModifier},
      {"ctrl_page_up", Qt::Key_PageUp, Qt::ControlModifier},
      {"ctrl_tab", Qt::Key_Tab, Qt::ControlModifier},
      {"right", Qt::Key_Right, Qt::NoModifier},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    // A key that the focus widget does not accept travels on to its parents, the tab widget among
    // them, where Ctrl+Tab would normally turn the page.
    QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    EXPECT_EQ(Pages(*w)->currentWidget(), Page(*w, "TabSheet1"));
  }
  QWheelEvent wheel = WheelDown(tabs);
  // Delivered straight to the tab bar, which by default on many platforms steps to the next tab on
  // such an event.
  QApplication::sendEvent(tabs, &wheel);
  EXPECT_EQ(Pages(*w)->currentWidget(), Page(*w, "TabSheet1"));
  EXPECT_TRUE(w->Drill().HasLesson());
}

// A message box over the main window keeps its keys: its Ctrl+C gives no hint in the
// drill behind it.
TEST_F(MainBrowserTest, KeysOfAMessageBoxStayInTheBox) {
  data.write("a.txt", LessonBytes("This is a pen."));
  auto w = Open();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  Open(*w, "a.txt");
  ASSERT_TRUE(w->Drill().HasLesson());
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Vantolo"), QStringLiteral("箱の文"), QMessageBox::Ok, w.get());
  // open() returns at once, whereas exec() would run an event loop of its own and keep the test
  // from sending keys.
  box.open();
  QApplication::setActiveWindow(&box);
  ASSERT_EQ(QApplication::activeWindow(), &box);
  // The second receiver is the drill's own widget, so the drill must leave keys alone while the
  // box is active even when they reach it. A hint would fill in "This " and move FCharPos from 1
  // to 6.
  for (QWidget* receiver : {static_cast<QWidget*>(&box), static_cast<QWidget*>(View(*w))})
    QTest::keyClick(receiver, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(w->Drill().FCharPos, 1);
  box.close();
}
