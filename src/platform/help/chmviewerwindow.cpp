/*
 * Builds the help window and moves between the pages of the open file. Opening a file parses its
 * contents and index and gathers the text of its pages for searching, then fills the tree and the
 * lists, whose items carry the object path and fragment they lead to. Clicks on items and page
 * links end in ShowPage, which sets the browser's source; the browser then fetches the page and
 * its pictures through loadResource. The change of source in turn moves the selection in the
 * contents tree.
 */
#include "platform/help/chmviewerwindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/help/chmfile.h"
#include "platform/help/helptext.h"

namespace {

// Tree and list items keep their target under these two roles. An item without a path leads
// nowhere, and clicking it does nothing.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFragmentRole = Qt::UserRole + 1;

bool IsPageName(const QString& path) {
  return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

// The object path a contents or index entry leads to.
THelpLink EntryTarget(const QString& local) { return ResolveHelpLink(QStringLiteral("/"), local); }

}  // namespace

// A relative name is resolved against the page shown, or against the root when there is none: from
// chm:/a/b.html, "../img/x.png" becomes chm:/img/x.png. An empty variant means that nothing was
// found or that the type is not served.
QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
  if (!file_) return {};
  const QUrl base = source().isValid() ? source() : QUrl(QStringLiteral("chm:/"));
  const QUrl url = name.isRelative() ? base.resolved(name) : name;
  const THelpLink link = ResolveHelpLink(base.path(), url.toString());
  if (link.kind != THelpLink::Kind::Page) return {};  // nothing is ever fetched from outside
  const std::optional<QByteArray> bytes = file_->Read(link.Path);
  if (!bytes) return {};
  switch (type) {
    case QTextDocument::HtmlResource:
      // Cleaned after decoding and before the browser sees it, so the page is laid out without its
      // active content.
      return RemoveActiveContent(DecodeHelpText(*bytes));
    case QTextDocument::ImageResource: {
      QImage image = QImage::fromData(*bytes);
      // Bytes that are no readable picture count as a missing resource.
      if (image.isNull()) return {};
      return image;
    }
    case QTextDocument::StyleSheetResource:
      return DecodeHelpText(*bytes);
    default:
      return {};
  }
}

// Builds the widgets first and connects them last, since the connections need all of them. The
// order in which the tabs are added matters: Search selects its tab by number.
TChmViewerWindow::TChmViewerWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(QStringLiteral("Vantolo ヘルプ"));
  // Closing the program's main window ends the program even while help is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(860, 600);
  // Set as a replaceable function, so that following an outside link need not start a browser.
  OpenExternal = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  auto* bar = addToolBar(QStringLiteral("HelpToolBar"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  BackAction = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("戻る"));
  ForwardAction = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("進む"));
  HomeAction = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("ホーム"));
  BackAction->setShortcut(QKeySequence::Back);
  ForwardAction->setShortcut(QKeySequence::Forward);
  BackAction->setEnabled(false);
  ForwardAction->setEnabled(false);

  auto* splitter = new QSplitter(this);
  splitter->setChildrenCollapsible(false);
  NavigationTabs = new QTabWidget(splitter);

  ContentsTree = new QTreeWidget();
  ContentsTree->setObjectName(QStringLiteral("ContentsTree"));
  ContentsTree->setHeaderHidden(true);
  NavigationTabs->addTab(ContentsTree, QStringLiteral("目次"));

  auto* indexPage = new QWidget();
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->setContentsMargins(4, 4, 4, 4);
  IndexFilter = new QLineEdit(indexPage);
  IndexFilter->setPlaceholderText(QStringLiteral("キーワードを入力"));
  IndexList = new QListWidget(indexPage);
  indexLayout->addWidget(IndexFilter);
  indexLayout->addWidget(IndexList);
  NavigationTabs->addTab(indexPage, QStringLiteral("キーワード"));

  auto* searchPage = new QWidget();
  auto* searchLayout = new QVBoxLayout(searchPage);
  searchLayout->setContentsMargins(4, 4, 4, 4);
  auto* searchRow = new QHBoxLayout();
  SearchEdit = new QLineEdit(searchPage);
  SearchEdit->setPlaceholderText(QStringLiteral("検索する語"));
  SearchButton = new QPushButton(QStringLiteral("検索"), searchPage);
  searchRow->addWidget(SearchEdit);
  searchRow->addWidget(SearchButton);
  SearchResults = new QListWidget(searchPage);
  searchLayout->addLayout(searchRow);
  searchLayout->addWidget(SearchResults);
  NavigationTabs->addTab(searchPage, QStringLiteral("検索"));

  Page = new THelpBrowser(splitter);
  Page->setObjectName(QStringLiteral("HelpPage"));
  // With link opening off, the browser only reports a click through anchorClicked, and FollowLink
  // decides what happens. Left on, the browser would also go to the target by itself.
  Page->setOpenLinks(false);
  Page->setOpenExternalLinks(false);
  splitter->addWidget(NavigationTabs);
  splitter->addWidget(Page);
  // The two widths add up to the 860 of the window's first size.
  splitter->setSizes({240, 620});
  setCentralWidget(splitter);

  connect(BackAction, &QAction::triggered, Page, &QTextBrowser::backward);
  connect(ForwardAction, &QAction::triggered, Page, &QTextBrowser::forward);
  connect(HomeAction, &QAction::triggered, this, &TChmViewerWindow::ShowDefaultTopic);
  connect(Page, &QTextBrowser::backwardAvailable, BackAction, &QAction::setEnabled);
  connect(Page, &QTextBrowser::forwardAvailable, ForwardAction, &QAction::setEnabled);
  connect(Page, &QTextBrowser::anchorClicked, this, &TChmViewerWindow::FollowLink);
  // Hooked to the source rather than to clicks, so that back and forward move the tree's selection
  // as well.
  connect(Page, &QTextBrowser::sourceChanged, this, &TChmViewerWindow::SelectContentsItem);
  connect(ContentsTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const QString path = item->data(0, kPathRole).toString();
    if (!path.isEmpty()) ShowPage(path, item->data(0, kFragmentRole).toString());
  });
  // Passes activation on as a click, so opening an entry with the keyboard takes the same path as
  // the mouse.
  connect(ContentsTree, &QTreeWidget::itemActivated, ContentsTree, &QTreeWidget::itemClicked);
  connect(IndexFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Both sides are folded the same way before they are compared, and a match anywhere in the
    // keyword counts. An empty filter hides nothing.
    const QString folded = THelpSearch::Fold(text.trimmed());
    for (int i = 0; i < IndexList->count(); ++i) {
      QListWidgetItem* item = IndexList->item(i);
      item->setHidden(!folded.isEmpty() && !THelpSearch::Fold(item->text()).contains(folded));
    }
  });
  // Shared by the index and the search results. Search hits carry no fragment, so their pages open
  // at the top.
  auto openListItem = [this](QListWidgetItem* item) {
    if (item && !item->data(kPathRole).toString().isEmpty())
      ShowPage(item->data(kPathRole).toString(), item->data(kFragmentRole).toString());
  };
  // Enter in the keyword box opens the keyword chosen in the list, or the one
  // keyword left by what was typed.
  connect(IndexFilter, &QLineEdit::returnPressed, this, [this, openListItem] {
    QListWidgetItem* chosen = IndexList->currentItem();
    // An item stays current when the filter hides it, so being current is not enough: it must also
    // be visible and selected.
    if (!chosen || chosen->isHidden() || !chosen->isSelected()) {
      chosen = nullptr;
      int shown = 0;
      for (int i = 0; i < IndexList->count(); ++i)
        if (!IndexList->item(i)->isHidden()) {
          ++shown;
          chosen = IndexList->item(i);
        }
      // With no keyword left, or with two or more, Enter does nothing rather than guess. The loop
      // leaves the last visible item in chosen, which is the only one when shown is 1.
      if (shown != 1) return;
    }
    openListItem(chosen);
  });
  connect(IndexList, &QListWidget::itemActivated, this, openListItem);
  connect(IndexList, &QListWidget::itemClicked, this, openListItem);
  connect(SearchResults, &QListWidget::itemActivated, this, openListItem);
  connect(SearchResults, &QListWidget::itemClicked, this, openListItem);
  connect(SearchButton, &QPushButton::clicked, this, [this] { Search(SearchEdit->text()); });
  connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { Search(SearchEdit->text()); });
}

// The members, file_ among them, are destroyed before the base class deletes the child widgets.
// Without this the page view would hold a pointer to a freed file in between.
TChmViewerWindow::~TChmViewerWindow() { Page->SetFile(nullptr); }

// "a.html" with the fragment "s1" gives chm:/a.html#s1. CurrentPage and SelectContentsItem
// recognise pages by this scheme.
QUrl TChmViewerWindow::PageUrl(const QString& objectPath, const QString& fragment) {
  QUrl url;
  url.setScheme(QStringLiteral("chm"));
  url.setPath(ChmObjectPath(objectPath));
  if (!fragment.isEmpty()) url.setFragment(fragment);
  return url;
}

// Everything is read into local variables first and swapped in only after the last step that can
// fail, which is why a failed opening leaves the window as it was.
bool TChmViewerWindow::OpenFile(const QString& path, QString* error) {
  std::unique_ptr<TChmFile> file = TChmFile::Open(path, error);
  if (!file) return false;
  std::vector<TSitemapEntry> contents, index;
  // A file without a contents list, or one whose list cannot be read, still opens; its tree is
  // just empty. The index below is treated alike.
  if (const auto hhc = file->ContentsFile().isEmpty() ? std::nullopt : file->Read(file->ContentsFile()))
    contents = ParseSitemap(DecodeHelpText(*hhc));
  if (const auto hhk = file->IndexFile().isEmpty() ? std::nullopt : file->Read(file->IndexFile()))
    index = ParseSitemap(DecodeHelpText(*hhk));
  // Shown in the order of the readings, whatever order the file lists them in.
  SortByReading(index);
  THelpSearch search;
  for (const QString& name : file->Files()) {
    if (!IsPageName(name)) continue;
    // Every page is read here, once, so a search later needs no access to the file. A page that
    // cannot be read is left out of the search.
    if (const std::optional<QByteArray> bytes = file->Read(name)) {
      const QString html = DecodeHelpText(*bytes);
      search.AddPage(name, HtmlTitle(html), HtmlPlainText(html));
    }
  }

  // The view lets go of the old file before file_ is replaced, because the assignment destroys it.
  // The history goes too, or Back would ask the new file for the old one's pages.
  Page->SetFile(nullptr);
  Page->clearHistory();
  Page->clear();
  file_ = std::move(file);
  contents_ = std::move(contents);
  index_ = std::move(index);
  search_ = std::move(search);
  Page->SetFile(file_.get());
  if (!file_->Title().isEmpty()) setWindowTitle(file_->Title());
  ContentsTree->clear();
  FillContents(contents_, nullptr);
  // Opens only the top level of the tree.
  ContentsTree->expandToDepth(0);
  FillIndex();
  SearchResults->clear();
  return true;
}

QString TChmViewerWindow::FilePath() const { return file_ ? file_->Path() : QString(); }

// Adds the entries below parent, or at the top of the tree when parent is null, and calls itself
// for their children. Entries whose target is not a page of the file get no path and serve as
// plain headings.
void TChmViewerWindow::FillContents(const std::vector<TSitemapEntry>& entries, QTreeWidgetItem* parent) {
  for (const TSitemapEntry& e : entries) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ContentsTree);
    item->setText(0, e.Name);
    const THelpLink target = EntryTarget(e.Local());
    if (target.kind == THelpLink::Kind::Page) {
      item->setData(0, kPathRole, target.Path);
      item->setData(0, kFragmentRole, target.Fragment);
    }
    FillContents(e.Children, item);
  }
}

void TChmViewerWindow::FillIndex() {
  IndexList->clear();
  // Clearing the filter can fire textChanged; the list is already empty then, and the new items
  // all start visible.
  IndexFilter->clear();
  // A std::function, because a lambda cannot call itself by name. The list is flat, so depth is
  // shown by two spaces a level: an entry at depth 2 is indented by four.
  std::function<void(const std::vector<TSitemapEntry>&, int)> add = [&](const std::vector<TSitemapEntry>& entries,
                                                                        int depth) {
    for (const TSitemapEntry& e : entries) {
      auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + e.Name, IndexList);
      const THelpLink target = EntryTarget(e.Local());
      if (target.kind == THelpLink::Kind::Page) {
        item->setData(kPathRole, target.Path);
        item->setData(kFragmentRole, target.Fragment);
      }
      add(e.Children, depth + 1);
    }
  };
  add(index_, 0);
}

void TChmViewerWindow::ShowDefaultTopic() {
  if (!file_) return;
  if (!file_->DefaultTopic().isEmpty()) ShowPage(file_->DefaultTopic());
}

void TChmViewerWindow::ShowContents() {
  NavigationTabs->setCurrentWidget(ContentsTree);
  // A page already on show stays, so asking for the contents does not lose the reader's place.
  if (CurrentPage().isEmpty()) ShowDefaultTopic();
}

bool TChmViewerWindow::ShowPage(const QString& objectPath, const QString& fragment) {
  if (!file_) return false;
  // Asked before the source changes, so a broken link gives a message and adds no dead entry to
  // the history.
  if (!file_->Contains(objectPath)) {
    ShowMissingPage(objectPath);
    return false;
  }
  // The type is given outright because loadResource returns page text only for HtmlResource.
  Page->setSource(PageUrl(objectPath, fragment), QTextDocument::HtmlResource);
  return true;
}

void TChmViewerWindow::ShowMissingPage(const QString& objectPath) {
  Page->setHtml(QStringLiteral("<h3>ページが見つかりません</h3><p>このヘルプファイルには次のページがありません。</p><p>") +
                objectPath.toHtmlEscaped() + QStringLiteral("</p>"));
}

void TChmViewerWindow::FollowLink(const QUrl& link) {
  // The current page is the base for a relative link. Only a link judged external leaves the
  // window; an ignored one has no effect.
  const THelpLink target = ResolveHelpLink(CurrentPage(), link.toString());
  switch (target.kind) {
    case THelpLink::Kind::Page:
      ShowPage(target.Path, target.Fragment);
      break;
    case THelpLink::Kind::External:
      if (OpenExternal) OpenExternal(QUrl(target.Url));
      break;
    case THelpLink::Kind::Ignored:
      break;
  }
}

int TChmViewerWindow::Search(const QString& query) {
  // The search tab is the third one added in the constructor, hence index 2.
  NavigationTabs->setCurrentIndex(2);
  // Keeps the box in step with the query when the call does not come from the box itself.
  SearchEdit->setText(query);
  SearchResults->clear();
  const std::vector<THelpHit> hits = search_.Find(query);
  for (const THelpHit& hit : hits) {
    auto* item = new QListWidgetItem(hit.Title.isEmpty() ? hit.Path : hit.Title, SearchResults);
    item->setToolTip(hit.Excerpt);
    item->setData(kPathRole, hit.Path);
  }
  if (hits.empty()) {
    auto* none = new QListWidgetItem(QStringLiteral("見つかりませんでした。"), SearchResults);
    // Without flags the notice can be neither selected nor activated. The value returned counts
    // hits, not rows, so it is 0 here.
    none->setFlags(Qt::NoItemFlags);
  }
  return static_cast<int>(hits.size());
}

QString TChmViewerWindow::CurrentPage() const {
  const QUrl source = Page->source();
  return source.scheme() == QLatin1String("chm") ? source.path() : QString();
}

// Fragments are not compared, so when several entries lead into the same page the first in tree
// order is selected. Letter case is ignored, as it is when objects are looked up. A page that the
// contents do not list leaves the selection where it was.
void TChmViewerWindow::SelectContentsItem(const QUrl& source) {
  const QString page = source.scheme() == QLatin1String("chm") ? source.path() : QString();
  QTreeWidgetItemIterator it(ContentsTree);
  for (; *it; ++it) {
    if ((*it)->data(0, kPathRole).toString().compare(page, Qt::CaseInsensitive) == 0) {
      // Keeps the tree from announcing a selection that the user did not make.
      const QSignalBlocker block(ContentsTree);
      ContentsTree->setCurrentItem(*it);
      ContentsTree->scrollToItem(*it);
      return;
    }
  }
}
