// The merge window: its layout, selecting files and merging them, the report in the
// memo, the places kept in the settings record, and its run from the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include "browser/browsertestutil.h"
#include "browser/librarybrowser.h"
#include "drill/drill.h"
#include "main/ufmain.h"
#include "merge/mergehost.h"
#include "merge/ufmarge.h"
#include "platform/screens/screenplace.h"
#include "platform/shellicons/shellicons.h"
#include "shared/settings.h"
#include "support/fake_dialogs.h"
#include "support/fake_screens.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"
#include "support/test_services.h"
#include "support/mainwindowparts.h"

namespace {

// One problem in code page 932: "あ" + n, an English sentence, the record.
std::string P(int n, const std::string& record) {
  // The number is joined on at run time: a digit typed straight after \xA0 in the literal would be
  // read as part of the hex escape.
  return "\x82\xA0" + std::to_string(n) + "\r\nSentence " + std::to_string(n) + ".\r\n" + record + "\r\n";
}

// The window's parts, found by their designer names.
template <class T>
T* Part(const TfrmMerge& form, const char* name) {
  // findChild needs both the object name and the type to match. A miss records a failure and still
  // returns null, so helpers that dereference the result rely on the part being there.
  T* part = form.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(part, nullptr) << name;
  return part;
}
TLibraryBrowser& BrowserOf(const TfrmMerge& form) { return *Part<TLibraryBrowser>(form, "Splitter1"); }
QPlainTextEdit* Memo(const TfrmMerge& form) { return Part<QPlainTextEdit>(form, "Memo1"); }
QToolButton* Button(const TfrmMerge& form, const char* name) { return Part<QToolButton>(form, name); }

// Plays the main window's side of the merge: it supplies the data folder and the icons and records
// the two calls the window makes back, so a test can also prove that they did not happen.
class TFakeMergeHost : public IMergeHost {
 public:
  QString DataFolder() const override {
    if (failing) throw std::runtime_error("no data folder");
    return folder;
  }
  const TImageList& BrowserImages() const override { return images; }
  void WriteBackOpenLesson() override { ++writeBacks; }
  void LessonFileWritten(const QString& path) override { written << path; }

  QString folder;
  bool failing = false;
  TImageList images = CreateBrowserImageList();
  int writeBacks = 0;
  QStringList written;
};

void SetMergePlace(TSettings& settings, int left, int top, int width, int height, int tree, int panel) {
  settings.SetMergeLeft(left);
  settings.SetMergeTop(top);
  settings.SetMergeWidth(width);
  settings.SetMergeHeight(height);
  settings.SetMergeTreeWidth(tree);
  settings.SetMergePanelHeight(panel);
}

class MergeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    SetMergePlace(settings, 40, 50, 400, 250, 180, 130);
    host.folder = folder.path() + QLatin1Char('/');
  }
  // The screens pointer is read here, so a test that wants other screens has to set it before
  // calling Open.
  std::unique_ptr<TfrmMerge> Open() { return std::make_unique<TfrmMerge>(host, inputBox, messenger, *screens, settings); }
  // Selects the rows of the list with clicks, the later ones with Ctrl held.
  static void SelectRows(TfrmMerge& form, std::initializer_list<QString> captions) {
    bool first = true;
    for (const QString& caption : captions) {
      const int row = RowOf(BrowserOf(form), caption);
      ASSERT_GE(row, 0) << caption.toStdString();
      ClickRow(BrowserOf(form), row, Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier);
      first = false;
    }
  }

  TempDataFolder folder;
  TFakeMergeHost host;
  TScriptedInputBox inputBox;
  TRecordingMessenger messenger;
  TDesktopScreens desktopScreens;
  const IScreens* screens = &desktopScreens;
  TSettings settings;
};

TEST_F(MergeWindowTest, LaidOutWithTreeListReportAndButtons) {
  folder.write("a.txt", P(1, ""));
  folder.write("sub/b.txt", P(2, ""));
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("ファイルの選択"));
  EXPECT_EQ(form->minimumSize(), QSize(320, 220));
  EXPECT_EQ(form->font().pixelSize(), 16);
  EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(BrowserOf(*form).AppDir(), folder.path() + QLatin1Char('/'));

  EXPECT_EQ(Part<QSplitter>(*form, "Splitter2")->orientation(), Qt::Vertical);
  // Index 0 is the upper pane, so Panel2 stands above Panel1; the panel height kept in the
  // settings belongs to the lower one.
  EXPECT_EQ(Part<QSplitter>(*form, "Splitter2")->widget(0), Part<QWidget>(*form, "Panel2"));
  EXPECT_EQ(Part<QSplitter>(*form, "Splitter2")->widget(1), Part<QWidget>(*form, "Panel1"));
  EXPECT_FALSE(Part<QSplitter>(*form, "Splitter2")->childrenCollapsible());
  EXPECT_FALSE(Part<QSplitter>(*form, "Splitter1")->childrenCollapsible());
  EXPECT_EQ(Part<QSplitter>(*form, "Splitter1")->orientation(), Qt::Horizontal);
  EXPECT_EQ(Part<QWidget>(*form, "Panel2")->minimumHeight(), 30);
  EXPECT_EQ(Part<QWidget>(*form, "Panel3")->height(), 40);
  EXPECT_EQ(Button(*form, "SpeedButton1")->text(), QStringLiteral("マージ"));
  EXPECT_EQ(Button(*form, "SpeedButton2")->text(), QStringLiteral("閉じる"));

  EXPECT_TRUE(Memo(*form)->isReadOnly());
  EXPECT_EQ(Memo(*form)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(Memo(*form)->testAttribute(Qt::WA_InputMethodEnabled));
  // Tests the Tab bit alone: the report must not be a stop when tabbing, while focus by a click is
  // left open.
  EXPECT_FALSE(Memo(*form)->focusPolicy() & Qt::TabFocus);
  EXPECT_NE(Memo(*form)->contextMenuPolicy(), Qt::DefaultContextMenu);

  // The list: one column without headers, several rows selectable, whole rows.
  TLibraryBrowser& b = BrowserOf(*form);
  EXPECT_EQ(b.ActiveListView(), b.DetailsView());
  EXPECT_TRUE(b.DetailsView()->isHeaderHidden());
  EXPECT_EQ(b.ListModel()->columnCount(), 1);
  EXPECT_EQ(b.DetailsView()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(b.DetailsView()->selectionBehavior(), QAbstractItemView::SelectRows);
  // The tree of the data folder, built at creation.
  EXPECT_EQ(BrowserOf(*form).TreeView1()->topLevelItem(0)->text(0), QStringLiteral("Vanto"));
  // sub is in the tree and its b.txt is missing from the list, because the list shows the files of
  // one folder alone, at first the data folder.
  EXPECT_EQ(FolderNodeCaptions(b), QStringList{QStringLiteral("sub")});
  EXPECT_EQ(ListCaptions(b), QStringList{QStringLiteral("a.txt")});
}

TEST_F(MergeWindowTest, StoredPlaceIsFittedByTheScreensItIsHanded) {
  // A position far outside a usual desktop, and below an answer unlike any stored value, so that
  // the window's place can come from nowhere but the screens object.
  SetMergePlace(settings, -900, 5000, 500, 380, 150, 110);
  TPlacingScreens placing;
  placing.answer = QPoint(12, 34);
  screens = &placing;
  auto form = Open();
  ASSERT_EQ(placing.asked.size(), 1u);
  EXPECT_EQ(placing.asked[0].first, QPoint(-900, 5000));
  EXPECT_EQ(placing.asked[0].second, QSize(500, 380));
  EXPECT_EQ(form->pos(), QPoint(12, 34));
}

TEST_F(MergeWindowTest, PlaceComesFromAndGoesBackToTheSettingsRecord) {
  SetMergePlace(settings, 30, 40, 500, 380, 150, 110);
  {
    auto form = Open();
    // The place has to be right before the first show; the splitters are checked again afterwards
    // because the layout on showing could redistribute their sizes.
    EXPECT_EQ(form->pos(), QPoint(30, 40));
    EXPECT_EQ(form->size(), QSize(500, 380));
    EXPECT_EQ(Part<QSplitter>(*form, "Splitter1")->sizes().value(0), 150);
    EXPECT_EQ(Part<QSplitter>(*form, "Splitter2")->sizes().value(1), 110);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Shown, the stored sizes still hold.
    EXPECT_EQ(Part<QSplitter>(*form, "Splitter1")->sizes().value(0), 150);
    EXPECT_EQ(Part<QSplitter>(*form, "Splitter2")->sizes().value(1), 110);

    form->move(70, 80);
    form->resize(560, 420);
    // Lets the resize reach the splitters, whose new width and height are used in the next lines.
    QApplication::processEvents();
    QSplitter* tree = Part<QSplitter>(*form, "Splitter1");
    QSplitter* panels = Part<QSplitter>(*form, "Splitter2");
    // QSplitter scales sizes that do not add up to its full length. With the handle taken off, 210
    // and the rest fill it exactly, so 210 stays 210.
    tree->setSizes({210, tree->width() - tree->handleWidth() - 210});
    panels->setSizes({panels->height() - panels->handleWidth() - 150, 150});
    const QPoint place = form->pos();
    QTest::mouseClick(Button(*form, "SpeedButton2"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(settings.MergeLeft(), place.x());
    EXPECT_EQ(settings.MergeTop(), place.y());
    EXPECT_EQ(settings.MergeWidth(), 560);
    EXPECT_EQ(settings.MergeHeight(), 420);
    EXPECT_EQ(settings.MergeTreeWidth(), 210);
    EXPECT_EQ(settings.MergePanelHeight(), 150);
  }
  // The next opening takes them up.
  auto again = Open();
  EXPECT_EQ(again->size(), QSize(560, 420));
  EXPECT_EQ(Part<QSplitter>(*again, "Splitter1")->sizes().value(0), 210);
  EXPECT_EQ(Part<QSplitter>(*again, "Splitter2")->sizes().value(1), 150);
}

TEST_F(MergeWindowTest, ZeroSizesInTheRecordGiveTheMinimumSize) {
  SetMergePlace(settings, 0, 0, 0, 0, 0, 0);
  auto form = Open();
  EXPECT_EQ(form->size(), QSize(320, 220));
  // The stored tree and panel sizes of 0 must not squeeze the upper pane below Panel2's minimum
  // height of 30.
  EXPECT_GE(Part<QSplitter>(*form, "Splitter2")->sizes().value(0), 30);
}

TEST_F(MergeWindowTest, CloseBoxAndEscapeRecordThePlaceToo) {
  auto form = Open();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->resize(450, 300);
  form->close();
  EXPECT_EQ(settings.MergeWidth(), 450);
  // Wiped so that the next 450 can only have been stored by closing with Escape.
  settings.SetMergeWidth(0);
  // The same object is shown again, so closing has to hide the window and not delete it; the
  // unique_ptr still owns it.
  form->show();
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(settings.MergeWidth(), 450);
}

TEST_F(MergeWindowTest, SelectedFilesOfASubFolderAreMergedAndReported) {
  folder.write("Checked.txt", P(9, "0,0,1,0,0"));
  // Two of the three problems in a.txt have a third figure of 1, which gives the count of 2. c.txt
  // has one as well but is not selected, so problem 5 must stay out of the output.
  folder.write("sub/a.txt", P(1, "0,0,1,0,0") + P(2, "0,0,0,0,0") + P(3, "4,1,1,0,0"));
  folder.write("sub/b.txt", P(4, "0,0,0,0,0"));
  folder.write("sub/c.txt", P(5, "0,0,1,0,0"));
  auto form = Open();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  ClickNode(BrowserOf(*form), FolderNode(BrowserOf(*form), QStringLiteral("sub")));
  ASSERT_EQ(ListCaptions(BrowserOf(*form)), (QStringList{"a.txt", "b.txt", "c.txt"}));
  SelectRows(*form, {QStringLiteral("b.txt"), QStringLiteral("a.txt")});

  const QStringList selected = BrowserOf(*form).SelectedFilePaths();
  const QString a = folder.file("sub/a.txt"), b = folder.file("sub/b.txt");
  EXPECT_EQ(selected, (QStringList{a, b}));  // list order, not click order

  Memo(*form)->setPlainText(QStringLiteral("last report"));
  inputBox.answers.push_back(QStringLiteral("Checked.txt"));
  QTest::mouseClick(Button(*form, "SpeedButton1"), Qt::LeftButton);

  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(folder.read("Checked.txt"), P(1, "0,0,1,0,0") + P(3, "4,1,1,0,0"));
  // b.txt stands first because the report puts files without a checked problem before the merged
  // ones, whatever the list order. toPlainText gives plain line feeds, and the last line ends with
  // one too.
  EXPECT_EQ(Memo(*form)->toPlainText(), QStringLiteral("チェックされた問題がありませんでした。\n") + b +
                                         QStringLiteral("\n\nマージできたファイル\n") + a +
                                         QStringLiteral("\n保存したファイル名　Checked.txt\n\n問題数　2\n"));
  EXPECT_EQ(host.writeBacks, 1);
  EXPECT_EQ(host.written, QStringList{folder.file("Checked.txt")});
  EXPECT_TRUE(form->isVisible());  // the report stays for the learner to read
}

TEST_F(MergeWindowTest, CancelledOrEmptyNameLeavesAnEmptyMemoAndNoFile) {
  folder.write("a.txt", P(1, "0,0,1,0,0"));
  auto form = Open();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  SelectRows(*form, {QStringLiteral("a.txt")});

  Memo(*form)->setPlainText(QStringLiteral("last report"));
  QTest::mouseClick(Button(*form, "SpeedButton1"), Qt::LeftButton);  // no answer: cancelled
  EXPECT_EQ(inputBox.captions.size(), 1);
  EXPECT_TRUE(Memo(*form)->toPlainText().isEmpty());
  EXPECT_TRUE(messenger.texts.isEmpty());

  Memo(*form)->setPlainText(QStringLiteral("last report"));
  // An empty answer is different from a cancel: it is refused with an error box, while a cancel
  // passes without one.
  inputBox.answers.push_back(QString());
  QTest::mouseClick(Button(*form, "SpeedButton1"), Qt::LeftButton);
  EXPECT_TRUE(Memo(*form)->toPlainText().isEmpty());
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("ファイル名がありません。\r\n処理を中止します。"));

  EXPECT_FALSE(QFileInfo::exists(folder.file("Checked.txt")));
  // Neither run got as far as reading, so the host was not asked to write its lesson back, nor
  // told of a file.
  EXPECT_EQ(host.writeBacks, 0);
  EXPECT_TRUE(host.written.isEmpty());
}

TEST_F(MergeWindowTest, NothingSelectedAsksTheNameAndStopsSilently) {
  folder.write("a.txt", P(1, "0,0,1,0,0"));
  auto form = Open();
  inputBox.answers.push_back(QStringLiteral("Checked.txt"));
  Button(*form, "SpeedButton1")->click();
  EXPECT_EQ(inputBox.captions.size(), 1);
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_TRUE(Memo(*form)->toPlainText().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.file("Checked.txt")));
}

TEST_F(MergeWindowTest, ErrorWhileCreatingTheWindowIsShownInTheErrorBox) {
  host.failing = true;
  // The exception from DataFolder must end inside RunMergeWindow, which shows the text of what()
  // as the second line of the box and returns to the caller.
  RunMergeWindow(host, inputBox, messenger, *screens, settings);
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("ファイルマージのエラー\r\nno data folder"));
}

// ---- from the main window ----

// Runs body on the merge window once it shows modally, then closes it.
void WhenMergeWindowShows(std::function<void(TfrmMerge&)> body, bool* ran) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, body, ran] {
    // No modal window, or one of another type, gives null here, and the timer tries again 10 ms
    // later.
    auto* form = qobject_cast<TfrmMerge*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible()) return;
    // Stopped before body runs, since clicks in body may process events and the timer could fire
    // into it a second time.
    timer->stop();
    timer->deleteLater();
    *ran = true;
    body(*form);
    // Ends the modal loop even if an ASSERT in body returned early; otherwise the opening call
    // would not come back.
    form->close();
  });
  timer->start();
}

class MergeFromMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { settings.SetRecord(TSettingsRecord{}); }
  std::unique_ptr<TfrmMain> OpenMain() {
    auto w = std::make_unique<TfrmMain>(testServices.Services());
    // Let the tree's first change report pass before a lesson is opened.
    QSignalSpy startupReport(Library(*w)->ChangeTimer(), &QTimer::timeout);
    // A timeout after 5 seconds is recorded and the window still returned, because ASSERT cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(startupReport.wait(5000));
    testServices.messenger.Clear();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  // Opens the merge window from the main window, selects the files and merges them
  // under name.
  void MergeFromMain(TfrmMain& w, QStringList captions, const QString& name) {
    testServices.inputBox.answers.push_back(name);
    bool ran = false;
    WhenMergeWindowShows(
        [&](TfrmMerge& form) {
          for (const QString& c : captions) {
            const int row = RowOf(BrowserOf(form), c);
            ASSERT_GE(row, 0) << c.toStdString();
            // Ctrl is held from the first click on, so this counts on a list with nothing selected
            // yet: Ctrl on a selected row would take it out.
            ClickRow(BrowserOf(form), row, Qt::LeftButton, Qt::ControlModifier);
          }
          QTest::mouseClick(Button(form, "SpeedButton1"), Qt::LeftButton);
        },
        &ran);
    Button(w, "ToolButton43")->trigger();
    EXPECT_TRUE(ran);
  }
  void F5(TfrmMain& w) { QTest::keyClick(FileList(w), Qt::Key_F5); }

  TempDataFolder folder;
  TTestServices testServices;
  // Refers into testServices and so has to be declared after it.
  TSettings& settings = testServices.settings;
};

TEST_F(MergeFromMainWindowTest, CheckExitMergeAndDrillTheMergedLesson) {
  const std::string lesson = P(1, "") + P(2, "") + P(3, "3,0,0,0,0");
  folder.write("lesson.txt", lesson);
  {
    auto w = OpenMain();
    w->LoadLesson(folder.file("lesson.txt"));
    F5(*w);  // problem 1
    // Each trigger moves one problem on, so the two of them lead from problem 1 to problem 3 and
    // leave problem 2 unmarked.
    Button(*w, "ToolButton7")->trigger();
    Button(*w, "ToolButton7")->trigger();
    F5(*w);  // problem 3
    Button(*w, "ToolButton8")->trigger();  // 終了: written back and closed
  }
  // F5 set the third figure to 1 in both marked problems: the empty record of problem 1 became
  // 0,0,1,0,0, and 3,0,0,0,0 kept its 3. Problem 2 keeps its empty record line.
  EXPECT_EQ(folder.read("lesson.txt"), P(1, "0,0,1,0,0") + P(2, "") + P(3, "3,0,1,0,0"));

  auto w = OpenMain();
  ASSERT_EQ(ListCaptions(*Library(*w)), QStringList{QStringLiteral("lesson.txt")});
  MergeFromMain(*w, {QStringLiteral("lesson.txt")}, QStringLiteral("Checked.txt"));
  EXPECT_TRUE(testServices.messenger.texts.isEmpty()) << testServices.messenger.texts.join("|").toStdString();
  EXPECT_EQ(folder.read("Checked.txt"), P(1, "0,0,1,0,0") + P(3, "3,0,1,0,0"));
  // The window was released, and the main list shows the new lesson at once.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(ListCaptions(*Library(*w)), (QStringList{"Checked.txt", "lesson.txt"}));

  ClickRow(*Library(*w), RowOf(*Library(*w), QStringLiteral("Checked.txt")));
  ASSERT_EQ(w->Drill().ProblemCount(), 2);
  EXPECT_EQ(w->Drill().FLesson.FLessonFileName, folder.file("Checked.txt"));
  EXPECT_EQ(w->Drill().FJapanese, QStringLiteral("あ1"));
  // Counted from 0: index 2 is the third figure, the checked mark.
  EXPECT_EQ(w->Drill().Figures[2], 1);
}

TEST_F(MergeFromMainWindowTest, MarksOfTheOpenLessonTakePartWithoutLeavingIt) {
  folder.write("lesson.txt", P(1, "") + P(2, ""));
  auto w = OpenMain();
  w->LoadLesson(folder.file("lesson.txt"));
  Button(*w, "ToolButton7")->trigger();
  F5(*w);  // problem 2, in memory only
  MergeFromMain(*w, {QStringLiteral("lesson.txt")}, QStringLiteral("Checked.txt"));
  // On disk both records were empty, so problem 2 can get here only if the main window writes its
  // open lesson back before the merge reads it.
  EXPECT_EQ(folder.read("Checked.txt"), P(2, "0,0,1,0,0"));
  // The lesson stays open where it was.
  EXPECT_EQ(w->Drill().FLesson.FLessonFileName, folder.file("lesson.txt"));
  EXPECT_EQ(w->Drill().FProblemIndex, 1);
}

TEST_F(MergeFromMainWindowTest, MergingOverTheOpenLessonNeverLetsItsOldLinesBack) {
  folder.write("lesson.txt", P(1, "") + P(2, "0,0,1,0,0"));
  auto w = OpenMain();
  w->LoadLesson(folder.file("lesson.txt"));
  F5(*w);
  MergeFromMain(*w, {QStringLiteral("lesson.txt")}, QStringLiteral("lesson.txt"));
  // Problem 1 was marked in memory and problem 2 on disk; both come through because the lesson is
  // written back first and then read as a source.
  const std::string merged = P(1, "0,0,1,0,0") + P(2, "0,0,1,0,0");
  EXPECT_EQ(folder.read("lesson.txt"), merged);
  // The open lesson has to be let go once its file is replaced; a lesson still in memory would be
  // written back on exit, over the merge.
  EXPECT_FALSE(w->Drill().HasLesson());
  Button(*w, "ToolButton8")->trigger();  // exit writes nothing back over the merge
  EXPECT_EQ(folder.read("lesson.txt"), merged);
}

}  // namespace
