/*
 * Opens a fixture help file in the viewer window and drives it as a reader would, then does the
 * same through the viewer service. The window tests act through the widgets and public methods and
 * read the outcome back from the current page, the tree and the lists. Links meant for the desktop
 * are caught in a vector, and message boxes in a recording messenger, so a run opens neither. The
 * service tests let pending events run before they read the messages, since reports may arrive
 * only then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "platform/help/chmhelpviewer.h"
#include "platform/help/chmviewerwindow.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

namespace {

// googletest builds a new object for each test, so history, search results and caught links do not
// carry over from one test to the next.
class ChmViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    // A failed assertion here is fatal and googletest then skips the test body, so no test runs on
    // a window without a file.
    ASSERT_TRUE(window.OpenFile(QStringLiteral(FIXTURE_CHM), &error)) << error.toStdString();
    // Web links land in the vector instead of starting a browser, which lets a test count them.
    window.OpenExternal = [this](const QUrl& url) { external.push_back(url); };
  }
  QString PageText() const { return window.Page->toPlainText(); }

  TChmViewerWindow window;
  std::vector<QUrl> external;
};

TEST_F(ChmViewerTest, ContentsTreeAndDefaultTopic) {
  window.ShowContents();
  EXPECT_EQ(window.NavigationTabs->currentWidget(), window.ContentsTree);
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/index.html"));
  EXPECT_TRUE(PageText().contains(QStringLiteral("Welcome to the fixture.")));
  ASSERT_EQ(window.ContentsTree->topLevelItemCount(), 2);
  QTreeWidgetItem* home = window.ContentsTree->topLevelItem(0);
  EXPECT_EQ(home->text(0), QStringLiteral("Home"));
  ASSERT_EQ(home->childCount(), 1);
  EXPECT_EQ(home->child(0)->text(0), QStringLiteral("Second"));
  EXPECT_EQ(window.ContentsTree->topLevelItem(1)->text(0), QStringLiteral("三番目"));
  // The tree marks Home because its page, /index.html, is the one shown, though nothing was
  // clicked yet.
  EXPECT_EQ(window.ContentsTree->currentItem(), home);

  // A click in the tree shows the page; the tree follows the page shown.
  emit window.ContentsTree->itemClicked(window.ContentsTree->topLevelItem(1), 0);
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/sub/third.html"));
  // The page is changed without touching the tree, so the tree has to find the matching item
  // itself, here one level down.
  window.ShowPage(QStringLiteral("/second.html"));
  EXPECT_EQ(window.ContentsTree->currentItem(), home->child(0));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Fixture Help"));
}

TEST_F(ChmViewerTest, LinksBackAndForward) {
  window.ShowDefaultTopic();
  EXPECT_FALSE(window.BackAction->isEnabled());
  window.FollowLink(QUrl(QStringLiteral("second.html")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/second.html"));
  EXPECT_TRUE(PageText().contains(QStringLiteral("banana")));
  // A link that names the help file.
  window.FollowLink(QUrl(QStringLiteral("ms-its:Fixture.chm::/sub/third.html")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/sub/third.html"));
  // Up a folder from the sub-folder.
  window.FollowLink(QUrl(QStringLiteral("../index.html")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/index.html"));

  // The pages visited are now index, second, third, index. Two steps back reach second, and one
  // step forward returns to third.
  EXPECT_TRUE(window.BackAction->isEnabled());
  window.BackAction->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/sub/third.html"));
  window.BackAction->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/second.html"));
  EXPECT_TRUE(window.ForwardAction->isEnabled());
  window.ForwardAction->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/sub/third.html"));
  window.HomeAction->trigger();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/index.html"));
}

TEST_F(ChmViewerTest, ClickingALinkInThePage) {
  // The window is shown so that the page is laid out and the click below has a real position to
  // hit.
  window.show();
  window.ShowDefaultTopic();
  // The anchor text "Second" of index.html, clicked where it is drawn.
  const QTextCursor found = window.Page->document()->find(QStringLiteral("Second"));
  ASSERT_FALSE(found.isNull());
  QTextCursor at(window.Page->document());
  // Two characters past the start lies between the "e" and the "c" of "Second", well inside the
  // anchor rather than on its edge.
  at.setPosition(found.selectionStart() + 2);
  const QPoint point = window.Page->cursorRect(at).center();
  // cursorRect gives viewport coordinates, so the click goes to the viewport and not to the
  // browser widget around it.
  QTest::mouseClick(window.Page->viewport(), Qt::LeftButton, {}, point);
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/second.html"));
}

// Of the three links only the https one reaches the desktop. The file and javascript links are
// dropped, and none of them changes the page shown.
TEST_F(ChmViewerTest, OutsideLinksGoToTheDesktopAndNothingElseLeaves) {
  window.ShowDefaultTopic();
  window.FollowLink(QUrl(QStringLiteral("https://example.org/page")));
  window.FollowLink(QUrl(QStringLiteral("file:///etc/passwd")));
  window.FollowLink(QUrl(QStringLiteral("javascript:alert(1)")));
  ASSERT_EQ(external.size(), 1u);
  EXPECT_EQ(external[0], QUrl(QStringLiteral("https://example.org/page")));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/index.html"));
  // Resources from outside are never fetched.
  EXPECT_FALSE(window.Page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://example.org/a.png"))).isValid());
  // An invalid variant is how a refused resource shows. Local files are refused like web
  // addresses, also when asked for as HTML.
  EXPECT_FALSE(window.Page->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("file:///etc/passwd"))).isValid());
}

// The script's word must not reach the page, its source must not show up as text, and no alert may
// remain in the markup. The last check makes sure that the page's ordinary text survives the
// removal.
TEST_F(ChmViewerTest, ScriptsNeverRun) {
  window.ShowDefaultTopic();
  EXPECT_FALSE(PageText().contains(QStringLiteral("SCRIPTRAN")));
  EXPECT_FALSE(PageText().contains(QStringLiteral("document.write")));
  EXPECT_FALSE(window.Page->toHtml().contains(QStringLiteral("alert")));
  EXPECT_TRUE(PageText().contains(QStringLiteral("ひらがなの文。")));
}

// Both pages use the same picture from different folders: img/dot.xpm seen from /index.html and
// ../img/dot.xpm seen from /sub/third.html both lead to /img/dot.xpm.
TEST_F(ChmViewerTest, PicturesComeFromTheFile) {
  for (const char* page : {"/index.html", "/sub/third.html"}) {
    window.ShowPage(QString::fromUtf8(page));
    const QString src = QString::fromUtf8(page) == QStringLiteral("/index.html") ? QStringLiteral("img/dot.xpm")
                                                                                  : QStringLiteral("../img/dot.xpm");
    const QVariant image = window.Page->loadResource(QTextDocument::ImageResource, QUrl(src));
    ASSERT_TRUE(image.canConvert<QImage>()) << page;
    EXPECT_EQ(image.value<QImage>().size(), QSize(4, 3)) << page;
    // One known pixel shows that the picture was really decoded, which the right size alone would
    // not prove.
    EXPECT_EQ(image.value<QImage>().pixelColor(1, 0), QColor(255, 0, 0)) << page;
    // The document holds the picture it shows.
    const QUrl resolved = window.Page->source().resolved(QUrl(src));
    EXPECT_FALSE(window.Page->document()->resource(QTextDocument::ImageResource, resolved).isNull()) << page;
  }
}

// A dead link still leads somewhere: the note takes the place of the page and names the path after
// resolving, with its leading slash.
TEST_F(ChmViewerTest, MissingPageShowsANote) {
  window.ShowDefaultTopic();
  window.FollowLink(QUrl(QStringLiteral("second.html")));
  window.FollowLink(QUrl(QStringLiteral("missing.html")));
  EXPECT_TRUE(PageText().contains(QStringLiteral("ページが見つかりません")));
  EXPECT_TRUE(PageText().contains(QStringLiteral("/missing.html")));
}

TEST_F(ChmViewerTest, SearchOverThePages) {
  EXPECT_EQ(window.Search(QStringLiteral("apple")), 2);  // "apple" and the full-width "ＡＰＰＬＥ"
  EXPECT_EQ(window.NavigationTabs->currentIndex(), 2);
  EXPECT_EQ(window.Search(QStringLiteral("banana")), 1);
  // The two results for "apple" are gone, so each search replaces the list instead of adding to
  // it.
  ASSERT_EQ(window.SearchResults->count(), 1);
  EXPECT_EQ(window.SearchResults->item(0)->text(), QStringLiteral("Second page"));
  emit window.SearchResults->itemActivated(window.SearchResults->item(0));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/second.html"));
  // Words inside scripts are not the page's text.
  EXPECT_EQ(window.Search(QStringLiteral("SCRIPTRAN")), 0);
  // The note takes up a row but is not a hit, so Search returns 0 while the list holds one item.
  EXPECT_EQ(window.SearchResults->count(), 1);  // the "not found" line
  // The note is disabled, so it cannot be chosen like a result that has a page behind it.
  EXPECT_FALSE(window.SearchResults->item(0)->flags() & Qt::ItemIsEnabled);
  // Typed into the box.
  window.SearchEdit->setText(QStringLiteral("written"));
  QTest::keyClick(window.SearchEdit, Qt::Key_Return);
  EXPECT_EQ(window.SearchResults->count(), 1);
}

TEST_F(ChmViewerTest, IndexKeywordsOpenTheirPage) {
  ASSERT_EQ(window.IndexList->count(), 5);
  window.IndexFilter->setText(QStringLiteral("BAN"));
  // The filter hides rows and does not remove them, so "banana" is still row 1 after "apple" in
  // row 0 has gone from view. "BAN" finds it because case is ignored.
  EXPECT_TRUE(window.IndexList->item(0)->isHidden());
  EXPECT_FALSE(window.IndexList->item(1)->isHidden());
  emit window.IndexList->itemActivated(window.IndexList->item(1));
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/second.html"));
}

// The kanji keyword takes its place by its reading いぬ, ahead of か and ね, and the Latin keywords
// come before all of these.
TEST_F(ChmViewerTest, IndexIsInTheOrderOfItsReadings) {
  QStringList shown;
  for (int i = 0; i < window.IndexList->count(); ++i) shown << window.IndexList->item(i)->text();
  // The file lists ねこ, 犬 (いぬ), カメラ in that order.
  EXPECT_EQ(shown, QStringList({"apple", "banana", "犬", "カメラ", "ねこ"}));
}

// Enter opens the chosen keyword if the filter still shows it, or else the only match. With
// several matches and none chosen, or with no match, the page stays. For "カ" with "banana" chosen,
// the choice is hidden, so the one visible keyword カメラ opens /sub/third.html.
TEST_F(ChmViewerTest, EnterInTheKeywordBoxOpensTheChosenOrOnlyMatch) {
  const struct {
    const char* name;
    const char* typed;
    const char* chosen;  // the keyword chosen in the list first, or none
    const char* page;    // the page Enter opens, or "" for none
  } rows[] = {
      {"the only match", "ね", nullptr, "/second.html"},
      {"the only match of a kanji keyword", "犬", nullptr, "/index.html"},
      {"several matches, none chosen", "a", nullptr, ""},
      {"several matches, one chosen", "a", "banana", "/second.html"},
      {"the chosen keyword hidden by the text", "カ", "banana", "/sub/third.html"},
      {"no match", "zzz", nullptr, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // None of the rows leads to this starting page, so a page opened by Enter can be told from one
    // that stayed.
    window.ShowPage(QStringLiteral("/start.html"), QString());
    window.IndexList->clearSelection();
    // The current item is reset as well as the selection, or the keyword chosen in one row would
    // count in the next.
    window.IndexList->setCurrentItem(nullptr);
    // The text is typed before the keyword is chosen, which lets a row choose an item that the
    // filter has already hidden. findItems returns hidden items too.
    window.IndexFilter->setText(QString::fromUtf8(row.typed));
    if (row.chosen) {
      const auto found = window.IndexList->findItems(QString::fromUtf8(row.chosen), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      window.IndexList->setCurrentItem(found.front());
    }
    const QString before = window.CurrentPage();
    QTest::keyClick(window.IndexFilter, Qt::Key_Return);
    if (*row.page == '\0')
      EXPECT_EQ(window.CurrentPage(), before);
    else
      EXPECT_EQ(window.CurrentPage(), QString::fromUtf8(row.page));
  }
}

// The viewer service: one window for every request, failures reported once.
class HelpViewerServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The requests below name Vanto.chm without a folder, so the fixture is placed in the
    // temporary data folder under that name.
    QFile::copy(QStringLiteral(FIXTURE_CHM), folder.file(QStringLiteral("Vanto.chm")));
  }
  TempDataFolder folder;
  TRecordingMessenger messenger;
  // Declared last, so it is destroyed before the messenger it reports to and the folder it reads
  // from. It also exists before SetUp copies the file, so the file has to be looked up at the time
  // of a request.
  std::unique_ptr<IHelpViewer> viewer = MakeHelpViewer(messenger);
};

TEST_F(HelpViewerServiceTest, OneWindowForTopicAndContents) {
  QWidget* first = viewer->HtmlHelp(nullptr, QStringLiteral("Vanto.chm"), THelpCommand::DisplayTopic);
  ASSERT_TRUE(first);
  auto* window = qobject_cast<TChmViewerWindow*>(first);
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->CurrentPage(), QStringLiteral("/index.html"));
  window->ShowPage(QStringLiteral("/second.html"));
  // Page and tab are both moved away from their first state, so the next request shows which of
  // the two it changes.
  window->NavigationTabs->setCurrentIndex(2);
  // The contents request keeps the page and shows the contents beside it.
  EXPECT_EQ(viewer->HtmlHelp(nullptr, QStringLiteral("Vanto.chm"), THelpCommand::DisplayToc), first);
  EXPECT_EQ(window->NavigationTabs->currentWidget(), window->ContentsTree);
  EXPECT_EQ(window->CurrentPage(), QStringLiteral("/second.html"));
  // The topic request goes back to the default topic, in the same window.
  EXPECT_EQ(viewer->HtmlHelp(nullptr, folder.file(QStringLiteral("Vanto.chm")), THelpCommand::DisplayTopic), first);
  // This request gave the full path where the earlier ones gave the bare name, and both led to the
  // same window.
  EXPECT_EQ(window->CurrentPage(), QStringLiteral("/index.html"));
  // Closing the help never keeps the program running.
  EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
  // A report still waiting in the event queue would be delivered here, so the empty list below
  // means that none was made.
  QApplication::processEvents();
  EXPECT_TRUE(messenger.texts.isEmpty());
}

// A topic request and a contents request for the same file, made before events run, count as one
// failure and give one box.
TEST_F(HelpViewerServiceTest, MissingAndDamagedFilesAreReportedOnce) {
  EXPECT_FALSE(viewer->HtmlHelp(nullptr, QStringLiteral("Other.chm"), THelpCommand::DisplayTopic));
  EXPECT_FALSE(viewer->HtmlHelp(nullptr, QStringLiteral("Other.chm"), THelpCommand::DisplayToc));
  QApplication::processEvents();
  EXPECT_EQ(messenger.texts, QStringList({QStringLiteral("ヘルプファイルがありません。\r\nOther.chm")}));
  EXPECT_EQ(messenger.icons, std::vector<MsgIcon>({MsgIcon::Error}));

  messenger.Clear();
  // The file exists and begins with the CHM signature, but filler bytes follow, so the failure
  // comes from opening it and not from finding it.
  const QString damaged = folder.write(QStringLiteral("Damaged.chm"), std::string("ITSF") + std::string(200, '\x7f'));
  EXPECT_FALSE(viewer->HtmlHelp(nullptr, QStringLiteral("Damaged.chm"), THelpCommand::DisplayTopic));
  EXPECT_FALSE(viewer->HtmlHelp(nullptr, QStringLiteral("Damaged.chm"), THelpCommand::DisplayToc));
  QApplication::processEvents();
  ASSERT_EQ(messenger.texts.size(), 1);
  // Only the start is compared, as a reason may follow the path.
  EXPECT_TRUE(messenger.texts[0].startsWith(QStringLiteral("ヘルプファイルを開けません。\r\n") + damaged));
  // The reports of a new request come again.
  EXPECT_FALSE(viewer->HtmlHelp(nullptr, QStringLiteral("Damaged.chm"), THelpCommand::DisplayToc));
  QApplication::processEvents();
  // Once the events have run, the same failure is reported again, so the count goes from 1 to 2.
  EXPECT_EQ(messenger.texts.size(), 2);
}

}  // namespace
