/*
 * Drives the library browser as a real widget, with a folder tree beside or above a file list, in
 * its three configurations: main window, editor and merge. A test writes files into a temporary
 * data folder, makes a browser inside a shown host widget, sends selections, clicks or keys, and
 * reads back the list rows, tree captions and signals. In the main window a new tree selection
 * reaches the list only after a timer has run out, so tests must wait for it; the editor and merge
 * lists follow a tree press at once. The settings object is shared with the browser, and a changed
 * list style takes effect when the list is next filled.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

#include "browser/librarybrowser.h"
#include "browsertestutil.h"
#include "platform/shellicons/shellicons.h"
#include "shared/displaytext.h"
#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

// Rendering both sides at one size and in one pixel format lets two icons be compared with plain
// image equality. The mode picks the variant drawn for a normal or a selected item.
QImage Pixels(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
  return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Records the keys that reach it: what the list lets through goes up to its parents.
class KeyRecorder : public QWidget {
 public:
  QList<int> keys;

 protected:
  // Not passing the event on to QWidget leaves it accepted, so a recorded key goes no further up.
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(FileListModel, ALongCaptionIsShownCutAndStillOpensByItsWholeName) {
  TFileListModel model(true);
  // The name is 5004 characters long. The shown text must keep the end, so the extension stays
  // readable, while CellText still returns the whole name needed to open the file.
  const QString caption = QString(5000, QLatin1Char('n')) + QStringLiteral(".txt");
  model.SetRows({TFileListRow{caption, 1, QDateTime(), caption}});
  for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
    const QString shown = model.data(model.index(0, TFileListModel::NameColumn), role).toString();
    EXPECT_LE(shown.size(), displaytext::kMaxShown);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("nnn.txt")));
  }
  EXPECT_EQ(model.CellText(0, TFileListModel::NameColumn), caption);
}

class BrowserTest : public ::testing::Test {
 protected:
  // Every test starts from default settings in the details style. The Japanese locale is fixed
  // because list and tree are sorted by locale, and the machine's own locale could change the
  // expected order.
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    settings.SetFileListStyle(kDetails);
    previousLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    AddShellIcons(images);
  }
  void TearDown() override { QLocale::setDefault(previousLocale_); }

  std::unique_ptr<TLibraryBrowser> Make(TBrowserConfig config, bool build = true) {
    // The browser is a child of host but owned by the returned pointer. A test's local pointer
    // goes before the fixture's members, and a deleted child leaves its parent, so host does not
    // delete it again.
    auto b = std::make_unique<TLibraryBrowser>(config, &host);
    host.resize(700, 400);
    b->resize(700, 400);
    b->setSizes({200, 500});
    // Layout, mouse clicks and focus need widgets that are really shown, hence the fixed sizes and
    // the visible host.
    host.show();
    b->show();
    if (build) b->BuildFolderTree();
    return b;
  }
  std::unique_ptr<TLibraryBrowser> MakeMain(bool build = true) {
    return Make(TBrowserConfig::MainWindow(appdir::DataFolder(), &images, settings), build);
  }
  // Selects node and waits for the delayed change report.
  void SelectAndWait(TLibraryBrowser& b, QTreeWidgetItem* node) {
    // The spy has to exist before the selection changes, or the timeout could be missed. Selecting
    // the node that is already current starts nothing, so callers must pass a different one. A
    // failed assertion leaves only this helper, not the test that called it.
    QSignalSpy spy(b.ChangeTimer(), &QTimer::timeout);
    b.TreeView1()->setCurrentItem(node);
    ASSERT_TRUE(b.ChangeTimer()->isActive());
    ASSERT_TRUE(spy.wait(5000));
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the settings,
  // the pictures and the host.
  TempDataFolder data;
  TSettings settings;
  TImageList images = CreateBrowserImageList();
  KeyRecorder host;
  QLocale previousLocale_;
};

TEST_F(BrowserTest, DataFolderWithoutSubFoldersShowsTheRootAloneAndListsItsFiles) {
  data.write("a.txt", "x");
  data.write("b.TXT", "yy");
  auto b = MakeMain();
  QTreeWidget* tree = b->TreeView1();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  // The root carries a fixed caption and not the name of the temporary folder.
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Vanto"));
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(b->SelectedNode(), tree->topLevelItem(0));
  EXPECT_EQ(ListCaptions(*b), QStringList({"a.txt", "b.TXT"}));
  EXPECT_EQ(tree->objectName(), QStringLiteral("TreeView1"));
  EXPECT_EQ(b->ListView1()->objectName(), QStringLiteral("ListView1"));
  EXPECT_EQ(tree->indentation(), 19);
  EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(BrowserTest, TreeHoldsFirstLevelFoldersOnlySortedByCaption) {
  data.write("beta/x.txt", "x");
  data.write("Alpha/Deep/d.txt", "x");
  data.write("alpha/y.txt", "x");
  data.write(".hidden/z.txt", "x");
  data.write("file.txt", "x");
  auto b = MakeMain();
  // Sorting by locale puts alpha before Alpha, where plain code-unit order would put Alpha first.
  // Both folders must exist side by side, so the test needs a file system that distinguishes case.
  EXPECT_EQ(FolderNodeCaptions(*b), QStringList({"alpha", "Alpha", "beta"}));
  QTreeWidgetItem* root = b->TreeView1()->topLevelItem(0);
  EXPECT_TRUE(root->isExpanded());
  for (int i = 0; i < root->childCount(); ++i) {
    EXPECT_EQ(root->child(i)->childCount(), 0);
    b->TreeView1()->doItemsLayout();
    EXPECT_FALSE(b->TreeView1()->visualItemRect(root->child(i)).isEmpty()) << i;  // shown, not just held
  }
  // Alpha holds only the folder Deep and no text file of its own, so its list is empty, and
  // selecting it must not add Deep to the tree.
  SelectAndWait(*b, FolderNode(*b, "Alpha"));
  EXPECT_TRUE(ListCaptions(*b).isEmpty());
  EXPECT_EQ(FolderNode(*b, "Alpha")->childCount(), 0);
}

TEST_F(BrowserTest, ListsTextFilesByExtensionWithSizeAndTimeButNothingHidden) {
  data.write("LESSON.TXT", "12345");
  data.write("Lesson.Txt", "1");
  data.write("notes.txt.bak", "1");
  data.write("readme", "1");
  data.write(".hidden.txt", "1");
  data.write(".secret/in.txt", "1");
  QDir().mkpath(data.file("old.txt"));
  const QDateTime when(QDate(2003, 5, 12), QTime(9, 41, 7));
  {
    QFile f(data.file("LESSON.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  auto b = MakeMain();
  const QStringList captions = ListCaptions(*b);
  // The three are the two spellings of lesson.txt and the folder old.txt: the list filters by the
  // name's extension alone, so a folder with a matching name gets a row too.
  EXPECT_EQ(captions.size(), 3);
  for (const char* name : {"LESSON.TXT", "Lesson.Txt", "old.txt"}) EXPECT_TRUE(captions.contains(name)) << name;
  const TFileListModel* m = b->ListModel();
  const int lesson = RowOf(*b, "LESSON.TXT");
  EXPECT_EQ(m->CellText(lesson, TFileListModel::SizeColumn), QStringLiteral("5"));
  EXPECT_EQ(m->CellText(lesson, TFileListModel::DateColumn), QStringLiteral("2003/05/12 09:41"));
  // The folder's row shows the 0 recorded by the scan, not a blank cell.
  EXPECT_EQ(m->CellText(RowOf(*b, "old.txt"), TFileListModel::SizeColumn), QStringLiteral("0"));
  EXPECT_EQ(m->data(m->index(lesson, TFileListModel::SizeColumn), Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(Pixels(m->data(m->index(lesson, 0), Qt::DecorationRole).value<QIcon>()), Pixels(images.Icon(kTextFilePicture)));
  // The folder named like a text file is a folder node as well.
  EXPECT_NE(FolderNode(*b, "old.txt"), nullptr);
}

TEST_F(BrowserTest, ListIsSortedLocaleAwareAndCaseSensitive) {
  for (const char* name : {"b.txt", "B.txt", "A.txt", "_x.txt", "a.txt"}) data.write(name, "x");
  auto b = MakeMain();
  // Letters are compared first and case only breaks ties, lower case before upper. Code-unit order
  // would give A.txt, B.txt, _x.txt, a.txt, b.txt.
  EXPECT_EQ(ListCaptions(*b), QStringList({"_x.txt", "a.txt", "A.txt", "b.txt", "B.txt"}));
}

TEST_F(BrowserTest, NodePicturesAndSelectedPictures) {
  data.write("Lessons/a.txt", "x");
  data.write("Vanto/b.txt", "x");
  auto b = MakeMain();
  QTreeWidgetItem* root = b->TreeView1()->topLevelItem(0);
  EXPECT_EQ(TLibraryBrowser::TreeView1GetSelectedIndex(root), kRootPicture);
  EXPECT_EQ(TLibraryBrowser::TreeView1GetSelectedIndex(FolderNode(*b, "Lessons")), kOpenFolderPicture);
  // The folder named Vanto gets the ordinary open-folder picture: the root picture goes by a
  // node's place in the tree, not by its caption.
  EXPECT_EQ(TLibraryBrowser::TreeView1GetSelectedIndex(FolderNode(*b, "Vanto")), kOpenFolderPicture);
  EXPECT_EQ(Pixels(root->icon(0)), Pixels(images.Icon(kRootPicture)));
  EXPECT_EQ(Pixels(root->icon(0), QIcon::Selected), Pixels(images.Icon(kRootPicture)));
  const QIcon folder = FolderNode(*b, "Lessons")->icon(0);
  EXPECT_EQ(Pixels(folder), Pixels(images.Icon(kFolderPicture)));
  EXPECT_EQ(Pixels(folder, QIcon::Selected), Pixels(images.Icon(kOpenFolderPicture)));
}

TEST_F(BrowserTest, FolderChangeIsReportedOnceAfterTheSelectionSettles) {
  data.write("root.txt", "x");
  data.write("One/one.txt", "x");
  data.write("Two/two.txt", "x");
  auto b = MakeMain();
  QSignalSpy reports(b.get(), &TLibraryBrowser::FolderChangeReported);
  // The report for the root must be taken out first, or it would be counted with the one expected
  // for Two.
  ASSERT_TRUE(reports.wait(5000));  // the root selected by the build is reported too
  EXPECT_EQ(reports.takeFirst().at(0).value<QTreeWidgetItem*>(), b->TreeView1()->topLevelItem(0));

  QSignalSpy timeouts(b->ChangeTimer(), &QTimer::timeout);
  // Both selections happen before the event loop runs again, so the second replaces the first
  // while the timer is still pending. One is never reported and its files are never listed.
  b->TreeView1()->setCurrentItem(FolderNode(*b, "One"));
  b->TreeView1()->setCurrentItem(FolderNode(*b, "Two"));
  EXPECT_EQ(ListCaptions(*b), QStringList({"root.txt"}));  // not before the report
  EXPECT_EQ(b->ChangeTimer()->interval(), 200);
  ASSERT_TRUE(timeouts.wait(5000));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports.at(0).at(0).value<QTreeWidgetItem*>(), FolderNode(*b, "Two"));
  EXPECT_EQ(ListCaptions(*b), QStringList({"two.txt"}));
  EXPECT_FALSE(b->ChangeTimer()->isActive());
  // A single timeout for two selections shows that the second restarted the timer instead of
  // adding another run.
  EXPECT_EQ(timeouts.size(), 1);
}

TEST_F(BrowserTest, DataFolderCaptionsListTheDataFolderInTheMainWindowOnly) {
  data.write("own.txt", "x");
  const QStringList names = {"ヘルプ", "エディタ", "設定オプション", "バージョン情報", "Vanto"};
  // Each folder gets a file of its own, so a scan of the folder itself would show inner.txt
  // instead of the data folder's own.txt.
  for (const QString& n : names) data.write(n + "/inner.txt", "x");
  data.write("Plain/inner.txt", "x");
  auto main = MakeMain();
  for (const QString& n : names) {
    SelectAndWait(*main, FolderNode(*main, n));
    EXPECT_EQ(ListCaptions(*main), QStringList({"own.txt"})) << n.toStdString();
    EXPECT_EQ(main->ItemFilePath("own.txt"), data.file("own.txt")) << n.toStdString();
  }
  // A folder with an ordinary caption is the counter-check: here both the list and the item path
  // lead into the folder.
  SelectAndWait(*main, FolderNode(*main, "Plain"));
  EXPECT_EQ(ListCaptions(*main), QStringList({"inner.txt"}));
  EXPECT_EQ(main->ItemFilePath("inner.txt"), data.file("Plain/inner.txt"));

  // The editor finds the folder to list by the same caption rule, but builds item paths by joining
  // the node's captions directly.
  auto editor = Make(TBrowserConfig::Editor(appdir::DataFolder(), &images));
  ClickNode(*editor, FolderNode(*editor, "ヘルプ"));
  EXPECT_EQ(ListCaptions(*editor), QStringList({"own.txt"}));
  EXPECT_EQ(editor->ItemFilePath("own.txt"), data.file("ヘルプ/own.txt"));
}

TEST_F(BrowserTest, FolderDeletedAfterTheBuildGivesAnEmptyList) {
  data.write("root.txt", "x");
  data.write("Gone/a.txt", "x");
  auto b = MakeMain();
  // The node outlives its folder, so the selection below scans a path that no longer exists. That
  // has to end in an empty list, not in the rows of the folder shown before.
  ASSERT_TRUE(QDir(data.file("Gone")).removeRecursively());
  SelectAndWait(*b, FolderNode(*b, "Gone"));
  EXPECT_TRUE(ListCaptions(*b).isEmpty());
  EXPECT_TRUE(b->EntryList().empty());
  EXPECT_EQ(FolderNodeCaptions(*b), QStringList({"Gone"}));  // the tree is not rebuilt
}

TEST_F(BrowserTest, ViewStyles) {
  data.write("a.txt", "x");
  auto b = MakeMain();
  // A style outside the known ones, here 7, falls back to small icons. Small icons and the list
  // style share ListMode and differ only in flow: rows filled from the left against columns filled
  // from the top.
  const struct {
    int style;
    int shown;
    bool details;
    QListView::ViewMode mode;
    QListView::Flow flow;
  } cases[] = {
      {kLargeIcons, kLargeIcons, false, QListView::IconMode, QListView::LeftToRight},
      {kSmallIcons, kSmallIcons, false, QListView::ListMode, QListView::LeftToRight},
      {kListStyle, kListStyle, false, QListView::ListMode, QListView::TopToBottom},
      {kDetails, kDetails, true, QListView::ListMode, QListView::TopToBottom},
      {7, kSmallIcons, false, QListView::ListMode, QListView::LeftToRight},
  };
  for (const auto& c : cases) {
    b->SetViewStyle(c.style);
    EXPECT_EQ(b->ViewStyle(), c.shown) << c.style;
    // Details use a view of their own; the other three styles share the icon view, so mode and
    // flow are checked only for them.
    EXPECT_EQ(b->ActiveListView() == b->DetailsView(), c.details) << c.style;
    if (!c.details) {
      EXPECT_EQ(b->IconView()->viewMode(), c.mode) << c.style;
      EXPECT_EQ(b->IconView()->flow(), c.flow) << c.style;
      EXPECT_TRUE(b->IconView()->isWrapping()) << c.style;
    }
  }
  // The style comes from the settings each time the list is filled.
  settings.SetFileListStyle(kLargeIcons);
  // Building the tree fills the list again, which replaces the style last given to SetViewStyle by
  // the one in the settings.
  b->BuildFolderTree();
  EXPECT_EQ(b->ViewStyle(), kLargeIcons);
  EXPECT_EQ(b->IconView()->viewMode(), QListView::IconMode);
}

TEST_F(BrowserTest, LargeIconCaptionsWrapInsideTheirCellInsteadOfBeingCut) {
  const QStringList names = {"lesson_0123456789.txt", "a very very very long file name.txt", "a.txt",
                             "基礎英文の練習問題その一.txt"};
  for (const QString& n : names) data.write(n, "x");
  settings.SetFileListStyle(kLargeIcons);
  auto b = MakeMain();
  QListView* view = b->IconView();
  ASSERT_EQ(view->viewMode(), QListView::IconMode);
  const QSize grid = view->gridSize();
  ASSERT_TRUE(grid.isValid());
  // The options are filled in by hand with the picture on top and wrapping on, so that the
  // delegate can be asked how much room a caption needs inside one grid cell.
  QStyleOptionViewItem opt;
  opt.initFrom(view);
  opt.rect = QRect(QPoint(), grid);
  opt.decorationPosition = QStyleOptionViewItem::Top;
  opt.decorationAlignment = Qt::AlignCenter;
  opt.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
  opt.decorationSize = view->iconSize();
  opt.features = QStyleOptionViewItem::WrapText;
  const int lineHeight = opt.fontMetrics.height();
  for (const QString& n : names) {
    const QModelIndex index = b->ListModel()->index(RowOf(*b, n), 0);
    const QSize hint = view->itemDelegateForIndex(index)->sizeHint(opt, index);
    EXPECT_LE(hint.width(), grid.width()) << n.toStdString();
    // A caption wider than one line takes a second one rather than running out of its cell.
    const bool oneLine = opt.fontMetrics.horizontalAdvance(n) <= grid.width() - 8;
    // The limit lies just under the picture plus two lines. With a 32-pixel picture and 16-pixel
    // lines it is 62: one line needs about 48 and stays below, two lines need at least 64 and
    // exceed it.
    EXPECT_EQ(hint.height() > opt.decorationSize.height() + 2 * lineHeight - 2, !oneLine) << n.toStdString();
  }
}

TEST_F(BrowserTest, BreakableCaptionLetsOnlyTooLongWordsBreak) {
  const QFont font;
  const QFontMetrics fm(font);
  // The line width is measured in the same font as the captions, so the cases do not hang on a
  // fixed number of pixels.
  const int width = fm.horizontalAdvance(QStringLiteral("abcdefgh"));
  // The zero-width space is invisible but allows a line break, so it can split a long word without
  // changing what the user reads.
  const QChar zwsp(0x200B);
  const struct {
    QString caption;
    bool breaksInside;
  } cases[] = {
      {"abc.txt", false},
      {"ab cd ef.txt", false},
      {"abcdefghijklmnop.txt", true},
      {"ab abcdefghijklmnop.txt", true},
      {"", false},
  };
  for (const auto& c : cases) {
    const QString out = BreakableCaption(c.caption, fm, width);
    // Removing the break chances must give back the caption exactly; a lost or altered character
    // would show here.
    QString plain = out;
    plain.remove(zwsp);
    EXPECT_EQ(plain, c.caption);  // nothing but break chances is added
    EXPECT_EQ(out.contains(zwsp), c.breaksInside) << c.caption.toStdString();
    // Each piece between break chances fits the line.
    for (const QString& piece : QString(out).replace(zwsp, QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      EXPECT_LE(fm.horizontalAdvance(piece), width) << c.caption.toStdString();
  }
}

TEST_F(BrowserTest, RefilledListStartsAtItsTop) {
  // Numbers are padded to three digits, from lesson_000 to lesson_299. 300 files are meant to
  // overflow the view in each style.
  for (int i = 0; i < 300; ++i) data.write(QStringLiteral("Many/lesson_%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x");
  for (int style : {kLargeIcons, kSmallIcons, kListStyle, kDetails}) {
    settings.SetFileListStyle(static_cast<TListStyle>(style));
    auto b = MakeMain();
    SelectAndWait(*b, FolderNode(*b, "Many"));
    QAbstractItemView* view = b->ActiveListView();
    LayOut(view);
    // The list style fills columns from the top and wraps to the right, so it scrolls sideways
    // while the others scroll down.
    QScrollBar* bar = style == kListStyle ? view->horizontalScrollBar() : view->verticalScrollBar();
    // Without a scroll range the bar would be at 0 anyway and the final check would prove nothing.
    ASSERT_GT(bar->maximum(), 0) << style;
    bar->setValue(bar->maximum());
    b->RescanSelectedFolder();
    // The bar's range and position are settled only by the layout, so it has to run before the
    // value is read.
    LayOut(view);
    EXPECT_EQ(bar->value(), 0) << style;
  }
}

TEST_F(BrowserTest, DetailsColumnsOfTheMainWindow) {
  auto b = MakeMain();
  const QHeaderView* header = b->DetailsView()->header();
  const TFileListModel* m = b->ListModel();
  ASSERT_EQ(m->columnCount(), 3);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ファイル名"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("サイズ"));
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("更新日時"));
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
  // Headers that take no clicks cannot be used to change the sorting.
  EXPECT_FALSE(header->sectionsClickable());
  EXPECT_FALSE(b->DetailsView()->isHeaderHidden());
  b->SetColumnWidths(210, 90, 150);
  EXPECT_EQ(b->ColumnWidth(0), 210);
  EXPECT_EQ(b->ColumnWidth(1), 90);
  EXPECT_EQ(b->ColumnWidth(2), 150);
}

// The main window starts with icons and makes the details view when first shown: it
// takes the list's font and the column widths set before, and the selection stands.
TEST_F(BrowserTest, DetailsShownLaterTakeWhatWasSetBefore) {
  for (const char* name : {"Many/a.txt", "Many/b.txt", "Many/c.txt", "Many/d.txt"}) data.write(QString::fromLatin1(name), "x");
  settings.SetFileListStyle(kSmallIcons);
  auto b = MakeMain();
  QFont font = b->IconView()->font();
  // An unusual pixel size makes sure that the later match comes from SetListFont and not from a
  // default.
  font.setPixelSize(23);
  b->SetListFont(font);
  b->SetColumnWidths(210, 90, 150);
  SelectAndWait(*b, FolderNode(*b, "Many"));
  ASSERT_GT(b->ListModel()->rowCount(), 2);
  // Row 2 is c.txt in the sorted list. It is selected in the icon view, before the details view is
  // shown.
  ClickRow(*b, 2);
  b->SetViewStyle(kDetails);
  QTreeView* details = b->DetailsView();
  ASSERT_EQ(b->ActiveListView(), details);
  EXPECT_EQ(details->font().pixelSize(), 23);
  EXPECT_EQ(b->ColumnWidth(0), 210);
  EXPECT_EQ(b->ColumnWidth(1), 90);
  EXPECT_EQ(b->ColumnWidth(2), 150);
  EXPECT_EQ(b->SelectedRows(), std::vector<int>{2});
  // One selection model serves both views, which is why the selected row survives the change of
  // style without being copied.
  EXPECT_EQ(details->selectionModel(), b->IconView()->selectionModel());
}

TEST_F(BrowserTest, EditorAndMergeListsAreOneWholeWidthColumnWithoutHeaders) {
  data.write("a.txt", "x");
  // Large icons are set on purpose: these two windows must stay in the details style whatever the
  // settings say.
  settings.SetFileListStyle(kLargeIcons);
  const struct {
    TBrowserConfig config;
    Qt::Orientation orientation;
    QAbstractItemView::SelectionMode selection;
  } cases[] = {
      {TBrowserConfig::Editor(appdir::DataFolder(), &images), Qt::Vertical, QAbstractItemView::SingleSelection},
      {TBrowserConfig::Merge(appdir::DataFolder(), &images), Qt::Horizontal, QAbstractItemView::ExtendedSelection},
  };
  for (const auto& c : cases) {
    auto b = Make(c.config);
    EXPECT_EQ(b->orientation(), c.orientation);
    EXPECT_EQ(b->ViewStyle(), kDetails);
    EXPECT_EQ(b->ActiveListView(), b->DetailsView());
    EXPECT_TRUE(b->DetailsView()->isHeaderHidden());
    EXPECT_TRUE(b->DetailsView()->header()->stretchLastSection());
    EXPECT_EQ(b->ListModel()->columnCount(), 1);
    EXPECT_EQ(b->DetailsView()->selectionMode(), c.selection);
    EXPECT_EQ(ListCaptions(*b), QStringList({"a.txt"}));
    // Had the build started the timer, as it does in the main window, it would still be running
    // here, because nothing has let the delay pass.
    EXPECT_FALSE(b->ChangeTimer()->isActive());  // no delayed report in these windows
  }
}

TEST_F(BrowserTest, OnlyTheMergeListSelectsWholeRows) {
  data.write("a.txt", "x");
  const struct {
    const char* name;
    TBrowserConfig config;
    bool wholeRow;
  } cases[] = {
      {"editor", TBrowserConfig::Editor(appdir::DataFolder(), &images), false},
      {"merge", TBrowserConfig::Merge(appdir::DataFolder(), &images), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = Make(c.config);
    QTreeView* view = b->DetailsView();
    LayOut(view);
    const QRect row = view->visualRect(b->ListModel()->index(0, 0));
    // Five pixels in from the right edge the point is still on the row but well clear of the short
    // caption, which is where the two selection rules differ.
    const QPoint beside(row.right() - 5, row.center().y());  // far right of the caption, on the row
    int reports = 0;
    QObject::connect(b.get(), &TLibraryBrowser::ItemMouseDown, b.get(), [&] { ++reports; });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, beside);
    // The press is reported in both windows, even where it selects nothing, so a handler must be
    // ready for an empty selection.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(b->SelectedRows().empty(), !c.wholeRow);
    // A click on the caption selects in both; the highlight then covers the caption only
    // where rows are not selected as a whole.
    ClickRow(*b, 0);
    ASSERT_EQ(b->SelectedRows(), std::vector<int>{0});
    // The colours below are compared with the active palette, so the view is given the focus
    // before it is drawn.
    view->setFocus();
    const QImage shot = view->viewport()->grab().toImage();
    const QColor base = view->palette().color(QPalette::Active, QPalette::Base);
    // The grabbed image is in device pixels, so a point in widget coordinates has to be multiplied
    // by the pixel ratio.
    const QColor far = shot.pixelColor(beside * shot.devicePixelRatio());
    EXPECT_EQ(far != base, c.wholeRow) << far.name().toStdString();
    // One pixel below the top of the row the point is meant to miss the letters, so that it meets
    // the highlight and not the text colour.
    const QColor onCaption = shot.pixelColor(QPoint(row.left() + 20, row.top() + 1) * shot.devicePixelRatio());
    EXPECT_NE(onCaption, base) << "the caption is highlighted";
    // Clicking beside the caption again clears the editor's selection, as empty space does.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(b->SelectedRows().empty(), !c.wholeRow);
  }
}

TEST_F(BrowserTest, MousePressIsReportedAfterItSelectedAndSpaceClearsTheSelection) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) data.write(name, "x");
  for (int style : {kDetails, kSmallIcons, kLargeIcons}) {
    settings.SetFileListStyle(static_cast<TListStyle>(style));
    auto b = MakeMain();
    QStringList seen;
    QList<Qt::MouseButton> buttons;
    // The caption is read inside the handler, so the list seen records the selection at the moment
    // of the signal. If the report came before the selection, the first entry would be empty
    // instead of b.txt.
    QObject::connect(b.get(), &TLibraryBrowser::ItemMouseDown, b.get(), [&](Qt::MouseButton button) {
      seen.push_back(b->SelectedItemCaption());
      buttons.push_back(button);
    });
    ClickRow(*b, 1);
    // The right button selects as well, so a context menu would act on the row under the mouse.
    ClickRow(*b, 2, Qt::RightButton);
    ClickListSpace(*b);
    EXPECT_EQ(seen, QStringList({"b.txt", "c.txt", ""})) << style;
    EXPECT_EQ(buttons, QList<Qt::MouseButton>({Qt::LeftButton, Qt::RightButton, Qt::LeftButton})) << style;
    EXPECT_TRUE(b->SelectedRows().empty()) << style;
  }
}

TEST_F(BrowserTest, EnterIsConsumedAndReportedInTheMainWindowOnly) {
  data.write("a.txt", "x");
  auto main = MakeMain();
  QSignalSpy enters(main.get(), &TLibraryBrowser::ItemEnterPressed);
  QWidget* view = main->ActiveListView();
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(view, Qt::Key_F5);
  EXPECT_EQ(enters.size(), 2);
  // Only F5 reaches the host: Return and the keypad's Enter were used up by the list. Passing them
  // on as well could set off a second action in a parent.
  EXPECT_EQ(host.keys, QList<int>({Qt::Key_F5}));

  host.keys.clear();
  auto editor = Make(TBrowserConfig::Editor(appdir::DataFolder(), &images));
  QSignalSpy editorEnters(editor.get(), &TLibraryBrowser::ItemEnterPressed);
  QTest::keyClick(editor->ActiveListView(), Qt::Key_Return);
  // The same key in the editor's list raises no signal, so code there cannot rely on
  // ItemEnterPressed.
  EXPECT_EQ(editorEnters.size(), 0);
}

TEST_F(BrowserTest, EnteringAnUnselectedListMarksTheFirstItemWithoutSelectingIt) {
  for (const char* name : {"a.txt", "b.txt"}) data.write(name, "x");
  auto b = MakeMain();
  // Qt gives keyboard focus only inside the active window, so the host is activated before focus
  // is moved from the tree to the list.
  QApplication::setActiveWindow(&host);
  b->TreeView1()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  b->ActiveListView()->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(b->ActiveListView()->hasFocus());
  // Current and selected are separate states: the keyboard has a starting point at row 0, yet
  // nothing counts as chosen and the selected caption stays empty.
  EXPECT_EQ(b->ActiveListView()->currentIndex().row(), 0);
  EXPECT_TRUE(b->SelectedRows().empty());
  EXPECT_TRUE(b->SelectedItemCaption().isEmpty());
}

TEST_F(BrowserTest, EditorRuleRescansOnEveryTreePressAndTheRootRebuilds) {
  data.write("root.txt", "x");
  data.write("Lessons/a.txt", "x");
  auto b = Make(TBrowserConfig::Editor(appdir::DataFolder(), &images));
  ClickNode(*b, FolderNode(*b, "Lessons"));
  EXPECT_EQ(ListCaptions(*b), QStringList({"a.txt"}));  // at once, no delay
  data.write("Lessons/b.txt", "x");
  // The node is already selected, so no selection change takes place; the new file can appear only
  // because the press itself causes a scan.
  ClickNode(*b, FolderNode(*b, "Lessons"), Qt::RightButton);
  EXPECT_EQ(ListCaptions(*b), QStringList({"a.txt", "b.txt"}));
  data.write("Lessons/c.txt", "x");
  QTreeWidget* tree = b->TreeView1();
  // The bottom right corner lies below the last node. A press there still scans the selected
  // folder, which is how c.txt gets into the list.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->viewport()->width() - 3, tree->viewport()->height() - 3));
  EXPECT_EQ(ListCaptions(*b), QStringList({"a.txt", "b.txt", "c.txt"}));  // empty space: the selected folder

  // The folder is made after the tree was built, so only a rebuild can bring it in. The press on
  // the root also moves the list back to the data folder.
  QDir().mkpath(data.file("New"));
  ClickNode(*b, tree->topLevelItem(0));
  EXPECT_EQ(FolderNodeCaptions(*b), QStringList({"Lessons", "New"}));
  EXPECT_EQ(ListCaptions(*b), QStringList({"root.txt"}));
}

TEST_F(BrowserTest, OnlyTheLeftButtonSelectsATreeNode) {
  data.write("root.txt", "x");
  data.write("Lessons/a.txt", "x");
  data.write("Other/b.txt", "x");
  auto main = MakeMain();
  QSignalSpy reports(main.get(), &TLibraryBrowser::FolderChangeReported);
  // The report for the root also ends the timer started by the build. Without this wait the checks
  // for an inactive timer below would fail for a reason unrelated to the clicks.
  ASSERT_TRUE(reports.wait(5000));  // the root, selected by the build
  reports.clear();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    ClickNode(*main, FolderNode(*main, "Lessons"), button);
    EXPECT_EQ(main->SelectedNode(), main->TreeView1()->topLevelItem(0)) << button;
    EXPECT_FALSE(main->ChangeTimer()->isActive()) << button;
  }
  EXPECT_EQ(ListCaptions(*main), QStringList({"root.txt"}));

  // The editor's press acts on the node selected before: a right click elsewhere rescans it.
  auto editor = Make(TBrowserConfig::Editor(appdir::DataFolder(), &images));
  ClickNode(*editor, FolderNode(*editor, "Lessons"));
  ASSERT_EQ(ListCaptions(*editor), QStringList({"a.txt"}));
  // The new file goes into the folder selected earlier, not the one clicked next, so its
  // appearance shows which of the two was scanned.
  data.write("Lessons/c.txt", "x");
  ClickNode(*editor, FolderNode(*editor, "Other"), Qt::RightButton);
  EXPECT_EQ(editor->SelectedNode(), FolderNode(*editor, "Lessons"));
  EXPECT_EQ(ListCaptions(*editor), QStringList({"a.txt", "c.txt"}));
}

TEST_F(BrowserTest, MainWindowRootClickDoesNotRebuild) {
  data.write("Lessons/a.txt", "x");
  auto b = MakeMain();
  // The folder added on disk stays out of the tree: in the main window a click on the root is a
  // plain selection, unlike in the editor.
  QDir().mkpath(data.file("New"));
  ClickNode(*b, b->TreeView1()->topLevelItem(0));
  EXPECT_EQ(FolderNodeCaptions(*b), QStringList({"Lessons"}));
}

TEST_F(BrowserTest, MergeSelectsSeveralFilesAndGivesTheirPathsInListOrder) {
  for (const char* name : {"Set/a.txt", "Set/b.txt", "Set/c.txt"}) data.write(name, "x");
  auto b = Make(TBrowserConfig::Merge(appdir::DataFolder(), &images));
  ClickNode(*b, FolderNode(*b, "Set"));
  ClickRow(*b, 2);
  // Ctrl adds to the selection, so c.txt is chosen first and a.txt second. The paths still come in
  // list order, a before c, and b.txt between them is left out.
  ClickRow(*b, 0, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(b->SelectedFilePaths(), QStringList({data.file("Set/a.txt"), data.file("Set/c.txt")}));
}

}  // namespace
