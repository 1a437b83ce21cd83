/*
 * Shows a folder tree beside a file list and turns what is selected in them into file paths. One
 * scan buffer, FEntryList, links the steps: ScanFolder fills it, FillFileList makes model rows of
 * its text files, and AddFolderNodes makes tree nodes of its folders, so both have to run before
 * another folder is scanned. A change in the tree reaches the list through a timer or directly
 * from a mouse press, as config_.Rescan says. The icon view and the details view share one model
 * and one selection model, which is why the selection is read from the icon view even while the
 * other is shown. Captions are for display; paths are built from the file-system names stored
 * beside them.
 */
#include "browser/librarybrowser.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "shared/imagelist.h"
#include "shared/displaytext.h"
#include "shared/fsname.h"
#include "shared/settings.h"

// The configuration keeps plain pointers to images and settings, so both must outlive the browser
// built from it.
TBrowserConfig TBrowserConfig::MainWindow(const QString& appDir, const TImageList* images, const TSettings& settings) {
  TBrowserConfig c;
  c.AppDir = appDir;
  c.Images = images;
  c.Settings = &settings;
  return c;
}

// Settings stays null here, so refilling the list leaves the view style alone; with DetailColumns
// off, SetViewStyle would force the details view anyway.
TBrowserConfig TBrowserConfig::Editor(const QString& appDir, const TImageList* images) {
  TBrowserConfig c;
  c.AppDir = appDir;
  c.Images = images;
  c.Orientation = Qt::Vertical;
  c.DetailColumns = false;
  c.FocusFirstOnEnter = false;
  c.ConsumeEnter = false;
  c.Rescan = TRescanRule::TreeMouseDown;
  c.PathRule = TItemPathRule::DirectJoin;
  return c;
}

TBrowserConfig TBrowserConfig::Merge(const QString& appDir, const TImageList* images) {
  // Starting from Editor means that a change to Editor reaches this window too: the mouse-press
  // rescan, the direct path rule, the single column and the unconsumed Enter key are all
  // inherited.
  TBrowserConfig c = Editor(appDir, images);
  c.Orientation = Qt::Horizontal;
  c.MultiSelect = true;
  c.FullRowSelect = true;
  c.FocusFirstOnEnter = true;
  return c;
}

namespace {

// Where a folder node keeps its file-system name.
constexpr int kNameRole = Qt::UserRole + 1;

// Sorts by caption with the locale-aware, case-sensitive comparison of the default
// locale (the system's unless the program set another).
template <typename T, typename Caption>
void SortByCaption(std::vector<T>& items, Caption caption) {
  // Sort keys are computed once per item, so the many comparisons of the sort need not collate the
  // captions again. Each key carries its item's index, and the stable sort leaves items with equal
  // captions in scan order.
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseSensitive);
  std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
  keys.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(collator.sortKey(caption(items[i])), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  // Each index occurs once in keys, so no item is moved from twice.
  for (const auto& k : keys) sorted.push_back(std::move(items[k.second]));
  items = std::move(sorted);
}

bool IsEnterKey(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

}  // namespace

QString BreakableCaption(const QString& caption, const QFontMetrics& metrics, int lineWidth) {
  // Most captions fit or break at their blanks; the characters' own advances (cached by
  // the font) tell cheaply whether any word is too wide.
  auto wordWidth = [&metrics](QStringView word) {
    int width = 0;
    for (const QChar c : word) width += metrics.horizontalAdvance(c);
    return width;
  };
  QString out;
  out.reserve(caption.size());
  // The loop also runs with start equal to the size, which happens when the caption ends in a
  // blank. For "ab " the first pass adds "ab" and the blank and sets start to 3; the second finds
  // an empty word and stops, so the blank is kept.
  qsizetype start = 0;
  while (start <= caption.size()) {
    qsizetype end = caption.indexOf(QLatin1Char(' '), start);
    if (end < 0) end = caption.size();
    const QString word = caption.mid(start, end - start);
    // The sum of single advances can exceed the real width because it ignores kerning and joined
    // forms, so a word that looks too wide is measured again as a whole. With characters 10 wide
    // and a line of 50, "ab" (20) stays whole while "abcdefgh" (80) gets seven break chances.
    if (wordWidth(word) > lineWidth && metrics.horizontalAdvance(word) > lineWidth) {
      for (qsizetype i = 0; i < word.size(); ++i) {
        out += word[i];
        const bool last = i + 1 == word.size();
        // A break after a high surrogate would tear one character into two halves. The last
        // character needs none, as a blank or the end of the caption follows.
        if (!last && !word[i].isHighSurrogate()) out += QChar(0x200B);
      }
    } else {
      out += word;
    }
    if (end == caption.size()) break;
    out += QLatin1Char(' ');
    start = end + 1;
  }
  return out;
}

void TIconCaptionDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Only a layout with the picture on top and wrapped text needs the extra breaks; other layouts
  // keep their caption untouched. Without a valid rect there is no width to measure against.
  if (option->decorationPosition != QStyleOptionViewItem::Top || !(option->features & QStyleOptionViewItem::WrapText) ||
      !option->rect.isValid())
    return;
  // The text of a cell is laid out in its width less the focus-frame margin on each side.
  const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
  option->text = BreakableCaption(option->text, option->fontMetrics, option->rect.width() - 2 * margin);
}

QRect TCaptionOnlyDelegate::CaptionRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QRect rect = option.rect;
  // The size hint covers picture and caption, and the cell width caps it: in a cell 200 wide, a
  // hint of 90 gives 90 and a hint of 260 gives 200. Painting and ItemAt both use this rect, so
  // the highlighted area and the area that reacts to a press agree.
  rect.setWidth(std::min(rect.width(), sizeHint(option, index).width()));
  return rect;
}

void TCaptionOnlyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem narrow = option;
  narrow.rect = CaptionRect(option, index);
  QStyledItemDelegate::paint(painter, narrow, index);
}

// ---- views ----

void TFolderTreeView::mousePressEvent(QMouseEvent* event) {
  // Only the left button selects a node; the right one opens the pop-up menu over the
  // selection as it stands.
  if (event->button() == Qt::LeftButton) QTreeWidget::mousePressEvent(event);
  // Sent after the base class has moved the current item, because TreeMouseDown acts on the node
  // that is current when the signal arrives.
  emit MouseDown(event->button());
}

// ---- component ----

TLibraryBrowser::TLibraryBrowser(const TBrowserConfig& config, QWidget* parent)
    : QSplitter(config.Orientation, parent), config_(config), FAppDir(config.AppDir) {
  // Paths are made by plain concatenation, so the separator has to be there. An empty folder stays
  // empty, since adding "/" would turn it into the root of the file system.
  if (!FAppDir.isEmpty() && !FAppDir.endsWith(QLatin1Char('/'))) FAppDir += QLatin1Char('/');
  setHandleWidth(3);
  setChildrenCollapsible(false);

  tree_ = new TFolderTreeView(this);
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setIndentation(19);
  tree_->setRootIsDecorated(false);
  tree_->setItemsExpandable(false);
  tree_->setExpandsOnDoubleClick(false);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setIconSize(QSize(16, 16));
  addWidget(tree_);

  list_ = new QStackedWidget(this);
  list_->setObjectName(QStringLiteral("ListView1"));
  model_ = new TFileListModel(config_.DetailColumns, this);
  model_->SetItemIcon(Picture(kTextFilePicture));

  iconView_ = new TFileIconView(this);
  iconView_->setModel(model_);
  iconView_->setMovement(QListView::Static);
  iconView_->setResizeMode(QListView::Adjust);
  iconView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  iconView_->setSelectionRectVisible(false);
  iconView_->setItemDelegate(new TIconCaptionDelegate(iconView_));
  iconView_->setSelectionMode(config_.MultiSelect ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
  // The details view does not exist yet, so this at most records the widths; DetailsView applies
  // them when it builds the header.
  SetColumnWidths(200, 80, 140);
  list_->addWidget(iconView_);
  addWidget(list_);
  // The tree keeps its size; the list fills the rest of the window.
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
  // Must follow adding the icon view to the stack: SetViewStyle asks for the active view and,
  // without detail columns, builds the details view from the icon view's selection model and mode.
  SetViewStyle(config_.DetailColumns ? kSmallIcons : kDetails);

  changeTimer_.setSingleShot(true);
  changeTimer_.setInterval(config_.ChangeDelayMs);
  connect(&changeTimer_, &QTimer::timeout, this, &TLibraryBrowser::ChangeReported);
  if (config_.Rescan == TRescanRule::DelayedChange) {
    // Each change restarts the single-shot timer, so running through several folders with the
    // arrow keys scans just the one where the selection rests. Setting the current item in
    // BuildFolderTree starts it as well, so a rebuild is followed by a delayed report.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { changeTimer_.start(); });
  } else {
    connect(tree_, &TFolderTreeView::MouseDown, this, &TLibraryBrowser::TreeMouseDown);
  }
}

TLibraryBrowser::~TLibraryBrowser() = default;

QIcon TLibraryBrowser::Picture(int index) const {
  return config_.Images ? config_.Images->Icon(index) : QIcon();
}

QIcon TLibraryBrowser::NodeIcon(int picture, int selectedPicture) const {
  const QIcon normal = Picture(picture);
  const QIcon selected = Picture(selectedPicture);
  QIcon icon;
  // Both pictures go into one icon under different modes, so the view swaps them by itself when
  // the selection moves.
  for (int side : {16, 32}) {
    const QSize size(side, side);
    if (!normal.isNull()) icon.addPixmap(normal.pixmap(size), QIcon::Normal);
    if (!selected.isNull()) icon.addPixmap(selected.pixmap(size), QIcon::Selected);
  }
  return icon;
}

void TLibraryBrowser::BuildFolderTree() {
  // Deletes the old nodes, so a node pointer obtained before this call must not be used
  // afterwards.
  tree_->clear();
  auto* root = new QTreeWidgetItem(QStringList(RootCaption()));
  tree_->addTopLevelItem(root);
  root->setIcon(0, NodeIcon(kRootPicture, TreeView1GetSelectedIndex(root)));
  tree_->setCurrentItem(root);
  // One scan of the data folder serves both steps below: the list takes the text files, the tree
  // takes the folders.
  ScanFolder(FAppDir);
  FillFileList();
  AddFolderNodes(root);
  // Expanded for good: top-level nodes show no expand button (root not decorated) and
  // the user cannot collapse them.
  root->setExpanded(true);
}

void TLibraryBrowser::ScanFolder(const QString& folder) { ::ScanFolder(folder, FEntryList, config_.DetailColumns); }

void TLibraryBrowser::FillFileList() {
  QAbstractItemView* view = ActiveListView();
  // The view is held in a variable because SetViewStyle below may switch to the other one; updates
  // must be turned on again for the same view that had them turned off.
  view->setUpdatesEnabled(false);
  std::vector<TFileListRow> rows;
  for (const TFileEntry& e : FEntryList) {
    if (!IsTextFileName(e.Name)) continue;
    rows.push_back(TFileListRow{fsname::Display(e.Name), e.Size, e.LastWrite, e.Name});
  }
  SortByCaption(rows, [](const TFileListRow& r) -> const QString& { return r.Caption; });
  model_->SetItemIcon(Picture(kTextFilePicture));
  model_->SetRows(std::move(rows));
  // The stored setting is applied on each refill, so it replaces a style chosen through
  // SetViewStyle in the meantime.
  if (config_.Settings) SetViewStyle(config_.Settings->FileListStyle());
  // A refilled list shows its first items, whatever the last folder was scrolled to.
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(iconView_), static_cast<QAbstractItemView*>(detailsView_)}) {
    if (!v) continue;
    v->verticalScrollBar()->setValue(0);
    v->horizontalScrollBar()->setValue(0);
  }
  view->setUpdatesEnabled(true);
}

void TLibraryBrowser::AddFolderNodes(QTreeWidgetItem* root) {
  if (!root) return;
  std::vector<std::pair<QString, QString>> folders;  // caption, name
  // The names are tested against the data folder, so FEntryList must hold the scan of that folder
  // and not of one of its subfolders.
  for (const TFileEntry& e : FEntryList)
    if (IsShellFolder(FAppDir + e.Name)) folders.emplace_back(fsname::Display(e.Name), e.Name);
  SortByCaption(folders, [](const std::pair<QString, QString>& f) -> const QString& { return f.first; });
  for (const auto& [caption, name] : folders) {
    auto* node = new QTreeWidgetItem(root, QStringList(displaytext::Elide(caption, displaytext::TCut::Middle)));
    // The node's text is display text and may be shortened, so the name needed for paths is kept
    // separately.
    node->setData(0, kNameRole, name);
    node->setIcon(0, NodeIcon(kFolderPicture, TreeView1GetSelectedIndex(node)));
  }
}

QStringList TLibraryBrowser::NodeCaptions(const QTreeWidgetItem* node) {
  QStringList captions;
  for (const QTreeWidgetItem* n = node; n; n = n->parent()) captions.prepend(n->text(0));
  return captions;
}

QStringList TLibraryBrowser::NodeNames(const QTreeWidgetItem* node) {
  QStringList names;
  // The root carries no stored name and falls back to its text, so a first-level folder "abc"
  // gives "Vanto", "abc". A null node gives an empty list.
  for (const QTreeWidgetItem* n = node; n; n = n->parent()) {
    const QVariant name = n->data(0, kNameRole);
    names.prepend(name.isValid() ? name.toString() : n->text(0));
  }
  return names;
}

QString TLibraryBrowser::NodeToFolderPath(const QTreeWidgetItem* node) const {
  // The data-folder test looks at what the learner sees; the path is made of names.
  if (node && IsDataFolderCaption(node->text(0))) return ::NodeToFolderPath(FAppDir, {RootCaption()});
  return ::NodeToFolderPath(FAppDir, NodeNames(node));
}

int TLibraryBrowser::TreeView1GetSelectedIndex(const QTreeWidgetItem* node) {
  // The parent test matters: a folder inside the data folder that happens to be called "Vanto"
  // still gets the open-folder picture.
  if (node && !node->parent() && node->text(0) == RootCaption()) return kRootPicture;
  return kOpenFolderPicture;
}

// The tree's current item stands for the selection throughout; it is null until the tree has been
// built, which is why the callers that act on the node test for it.
QTreeWidgetItem* TLibraryBrowser::SelectedNode() const { return tree_->currentItem(); }

void TLibraryBrowser::RescanSelectedFolder() {
  QTreeWidgetItem* node = SelectedNode();
  if (!node) return;
  ScanFolder(NodeToFolderPath(node));
  FillFileList();
}

void TLibraryBrowser::ChangeReported() {
  QTreeWidgetItem* node = SelectedNode();
  if (!node) return;
  emit FolderChangeReported(node);
  // The handler may have rebuilt the tree; act on the node selected now.
  RescanSelectedFolder();
}

void TLibraryBrowser::TreeMouseDown(Qt::MouseButton) {
  QTreeWidgetItem* node = SelectedNode();
  if (!node) return;
  // Any button counts, since the signal carries no node. A first-level folder only refreshes the
  // list, while the root rebuilds the tree as well, so that added or removed folders show up.
  if (node->parent()) {
    RescanSelectedFolder();
  } else {
    BuildFolderTree();
  }
}

std::vector<int> TLibraryBrowser::SelectedRows() const {
  std::vector<int> rows;
  const QItemSelectionModel* sel = iconView_->selectionModel();
  // Testing the first column of each row yields list order whatever order the user clicked in, and
  // one entry per file even where a row has three selected cells.
  for (int r = 0, n = model_->rowCount(); r < n; ++r)
    if (sel->isSelected(model_->index(r, 0))) rows.push_back(r);
  return rows;
}

QString TLibraryBrowser::SelectedItemCaption() const {
  const QItemSelectionModel* sel = iconView_->selectionModel();
  if (!sel->hasSelection()) return QString();
  const std::vector<int> rows = SelectedRows();
  // CellText gives the full caption, whereas data would give the elided one, which ItemFilePath
  // could not match.
  return rows.empty() ? QString() : model_->CellText(rows.front(), TFileListModel::NameColumn);
}

QString TLibraryBrowser::ItemFilePath(const QString& caption) const {
  QString name = caption;
  const std::vector<TFileListRow>& rows = model_->Rows();
  // Selected rows are tried before the whole list, and the first match wins. If rows 0 and 3 share
  // a caption and row 3 is selected, the order 3, 0, 1, 2, 3 picks the name of row 3; with nothing
  // selected, row 0 would win.
  std::vector<int> candidates = SelectedRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) candidates.push_back(r);
  for (int r : candidates) {
    if (rows[static_cast<std::size_t>(r)].Caption == caption) {
      name = rows[static_cast<std::size_t>(r)].Name;
      break;
    }
  }
  return ItemPath(config_.PathRule, FAppDir, NodeNames(SelectedNode()), name);
}

QStringList TLibraryBrowser::SelectedFilePaths() const {
  QStringList paths;
  if (!iconView_->selectionModel()->hasSelection()) return paths;
  const QStringList nodeNames = NodeNames(SelectedNode());
  // Uses the stored names directly instead of going through captions, so two selected files with
  // the same caption keep their own paths.
  for (int r : SelectedRows())
    paths.push_back(ItemPath(config_.PathRule, FAppDir, nodeNames, model_->Rows()[static_cast<std::size_t>(r)].Name));
  return paths;
}

QModelIndex TLibraryBrowser::ItemAt(QAbstractItemView* view, QPoint point) const {
  const QModelIndex index = view->indexAt(point);
  // The icon view, and a details view that selects whole rows, take the plain index; just the
  // caption-only delegate narrows the hit area.
  if (!index.isValid() || view != detailsView_) return index;
  const auto* captionOnly = qobject_cast<const TCaptionOnlyDelegate*>(detailsView_->itemDelegate());
  if (!captionOnly) return index;
  // A hit test gets no style option from the view as painting does, so one is rebuilt here. Font
  // and icon size must be those the view paints with, because the caption's width is computed from
  // them.
  QStyleOptionViewItem option;
  option.initFrom(detailsView_->viewport());
  option.font = detailsView_->font();
  option.fontMetrics = detailsView_->fontMetrics();
  option.decorationSize = detailsView_->iconSize();
  option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
  option.rect = detailsView_->visualRect(index);
  return captionOnly->CaptionRect(option, index).contains(point) ? index : QModelIndex();
}

TFileDetailsView* TLibraryBrowser::DetailsView() {
  // Made when first shown or asked for: a window that starts with icons does without it.
  if (detailsView_) return detailsView_;
  detailsView_ = new TFileDetailsView(this);
  detailsView_->setModel(model_);
  // setModel has just given the view a selection model of its own. Replacing it with the icon
  // view's keeps the selection when the style changes, and since Qt does not delete the replaced
  // one, it is deleted here. The shared one belongs to the same model, as setSelectionModel
  // requires.
  QItemSelectionModel* own = detailsView_->selectionModel();
  detailsView_->setSelectionModel(iconView_->selectionModel());
  delete own;
  detailsView_->setRootIsDecorated(false);
  detailsView_->setItemsExpandable(false);
  detailsView_->setUniformRowHeights(true);
  detailsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  detailsView_->setIconSize(QSize(16, 16));
  if (config_.FullRowSelect || config_.DetailColumns) {
    detailsView_->setAllColumnsShowFocus(true);
    detailsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  } else {
    // One whole-width column whose rows are not selected as a whole: the caption alone.
    detailsView_->setAllColumnsShowFocus(false);
    detailsView_->setSelectionBehavior(QAbstractItemView::SelectItems);
    detailsView_->setItemDelegate(new TCaptionOnlyDelegate(detailsView_));
  }
  QHeaderView* header = detailsView_->header();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  if (config_.DetailColumns) {
    header->setStretchLastSection(false);
    // Possible only now that the model is set, because the header has no sections to resize before
    // that.
    ApplyColumnWidths();
  } else {
    detailsView_->setHeaderHidden(true);
    header->setStretchLastSection(true);
  }
  detailsView_->setSelectionMode(iconView_->selectionMode());
  // A font set before this view existed was remembered in listFont_ and is caught up on here.
  if (listFont_) detailsView_->setFont(*listFont_);
  list_->addWidget(detailsView_);
  return detailsView_;
}

void TLibraryBrowser::SetListFont(const QFont& font) {
  listFont_ = font;
  iconView_->setFont(font);
  if (detailsView_) detailsView_->setFont(font);
}

QAbstractItemView* TLibraryBrowser::ActiveListView() const {
  return list_->currentWidget() == detailsView_ ? static_cast<QAbstractItemView*>(detailsView_)
                                                 : static_cast<QAbstractItemView*>(iconView_);
}

void TLibraryBrowser::SetViewStyle(int style) {
  // Comes before the range check so that a single-column list ends up in details whatever value
  // was passed, even an unknown one.
  if (!config_.DetailColumns) style = kDetails;
  if (style < kLargeIcons || style > kDetails) style = kSmallIcons;
  // Read before the switch, because a view loses the focus when the stack hides it; the view shown
  // next takes it over at the end.
  const bool hadFocus = ActiveListView()->hasFocus();
  style_ = style;
  if (style == kDetails) {
    list_->setCurrentWidget(DetailsView());
  } else {
    iconView_->setUniformItemSizes(false);
    // Each case sets the full group of layout properties, since the view still has those of the
    // previous style. The empty grid size in the two smaller styles, for instance, removes the
    // grid that large icons set.
    switch (style) {
      case kLargeIcons:
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setIconSize(QSize(32, 32));
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setWordWrap(true);
        {
          // Room for a caption of two lines under the picture.
          const QFontMetrics fm = iconView_->fontMetrics();
          // With an average character width of 7 and a line height of 16, a cell is max(76, 84) =
          // 84 wide and 32 + 32 + 12 = 76 high; with a character width of 6 the minimum of 76
          // applies.
          iconView_->setGridSize(QSize(std::max(76, fm.averageCharWidth() * 12), 32 + 2 * fm.height() + 12));
        }
        break;
      case kSmallIcons:
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setIconSize(QSize(16, 16));
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setWordWrap(false);
        iconView_->setGridSize(QSize());
        break;
      default:  // list
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setIconSize(QSize(16, 16));
        // Differs from small icons in the flow alone: items run down a column first and then wrap
        // to the next.
        iconView_->setFlow(QListView::TopToBottom);
        iconView_->setWrapping(true);
        iconView_->setWordWrap(false);
        iconView_->setGridSize(QSize());
        break;
    }
    iconView_->setMovement(QListView::Static);
    iconView_->setResizeMode(QListView::Adjust);
    list_->setCurrentWidget(iconView_);
  }
  // Focusing "ListView1" focuses the view now shown.
  list_->setFocusProxy(ActiveListView());
  if (hadFocus) ActiveListView()->setFocus();
}

void TLibraryBrowser::SetColumnWidths(int name, int size, int date) {
  // A single column stretches over the whole width, so there is nothing to set.
  if (!config_.DetailColumns) return;
  columnWidths_ = {name, size, date};
  if (detailsView_) ApplyColumnWidths();
}

void TLibraryBrowser::ApplyColumnWidths() {
  // Requires the details view; both callers make sure that it exists.
  QHeaderView* header = detailsView_->header();
  header->resizeSection(TFileListModel::NameColumn, columnWidths_[0]);
  header->resizeSection(TFileListModel::SizeColumn, columnWidths_[1]);
  header->resizeSection(TFileListModel::DateColumn, columnWidths_[2]);
}

// As the header has it (which may differ from what was set), so the view is made if need be.
int TLibraryBrowser::ColumnWidth(int column) { return DetailsView()->header()->sectionSize(column); }

void TLibraryBrowser::ListMousePressed(QAbstractItemView* view, QMouseEvent* event) {
  // A press on empty space leaves nothing selected.
  if (!ItemAt(view, event->position().toPoint()).isValid()) view->selectionModel()->clearSelection();
  emit ItemMouseDown(event->button());
}

bool TLibraryBrowser::ListKeyPressed(QKeyEvent* event) {
  // Returning false hands the key on to the view's own handling, which is also where Enter goes
  // when the window does not consume it.
  if (!config_.ConsumeEnter || !IsEnterKey(event)) return false;
  event->accept();
  emit ItemEnterPressed();
  return true;
}

void TLibraryBrowser::ListEntered(QAbstractItemView* view) {
  if (!config_.FocusFirstOnEnter) return;
  QItemSelectionModel* sel = view->selectionModel();
  if (sel->hasSelection() || model_->rowCount() == 0) return;
  // NoUpdate moves the current item without selecting it: the arrow keys have a starting point,
  // yet the selection queries still report nothing. An existing selection is left as it is, and an
  // empty list has no first row to mark.
  sel->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
}
