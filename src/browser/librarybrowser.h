#pragma once
// The library browser: a folder tree of the data folder ("TreeView1") beside a file
// list ("ListView1"). One component, configured per window: the main window opens files
// from it, the editor loads a file, the merge window selects several.

#include <QFont>
#include <QListView>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QString>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <optional>

#include "browser/browsercore.h"
#include "browser/filelistmodel.h"
#include "shared/settings.h"

class TImageList;
class TSettings;
class TLibraryBrowser;

// When the list follows the tree.
enum class TRescanRule {
  // A selection change is reported once the selection has settled for ChangeDelayMs;
  // the report rescans the selected folder (the main window).
  DelayedChange,
  // Any mouse press in the tree acts on the node then selected: a first-level folder is
  // rescanned, the root rebuilds the whole tree (the editor and the merge window).
  TreeMouseDown,
};


struct TBrowserConfig {
  QString AppDir;                            // the data folder, ending with "/"
  const TImageList* Images = nullptr;        // the shared pictures (root, folder, open folder, text file)
  Qt::Orientation Orientation = Qt::Horizontal;  // tree beside the list, or above it (Qt::Vertical)
  // true: the four view styles and the three columns "ファイル名", "サイズ", "更新日時";
  // false: details view with one column that takes the whole width, no headers.
  bool DetailColumns = true;
  bool MultiSelect = false;                  // several items may be selected at once
  bool FullRowSelect = false;                // a click selects the whole row
  const TSettings* Settings = nullptr;       // FillFileList ends by applying its FileListStyle; none: left as it is
  bool FocusFirstOnEnter = true;             // entering an unselected list puts the focus mark on the first item
  bool ConsumeEnter = true;                  // Enter in the list is consumed and reported (ItemEnterPressed)
  TRescanRule Rescan = TRescanRule::DelayedChange;
  int ChangeDelayMs = 200;
  TItemPathRule PathRule = TItemPathRule::NodeFolder;

  static TBrowserConfig MainWindow(const QString& appDir, const TImageList* images, const TSettings& settings);
  static TBrowserConfig Editor(const QString& appDir, const TImageList* images);
  static TBrowserConfig Merge(const QString& appDir, const TImageList* images);
};

// caption with a break chance (U+200B) between the characters of every word wider than
// lineWidth, so that a long name wraps inside its cell instead of being cut after a few
// letters; words that fit are left whole and still break at blanks only.
QString BreakableCaption(const QString& caption, const QFontMetrics& metrics, int lineWidth);

// Draws the captions of the large-icon view with BreakableCaption.
class TIconCaptionDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Draws a cell of the one-column list without full-row selection: the picture and the
// caption are drawn, and highlighted, in their own width only, as the list view of the
// editor shows them.
class TCaptionOnlyDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The part of rect that the caption of index takes.
  QRect CaptionRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

 protected:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The folder tree: reports every mouse press after the tree has handled it; only the
// left button selects.
class TFolderTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  using QTreeWidget::QTreeWidget;
 signals:
  void MouseDown(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// The two views of the file list share one model and one selection model; both report a
// mouse press after it has selected (a press on empty space clears the selection, as a
// list view does), Enter, and receiving the focus.
template <class View>
class TFileView : public View {
 public:
  explicit TFileView(TLibraryBrowser* owner) : owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  TLibraryBrowser* owner_;
};

using TFileIconView = TFileView<QListView>;
using TFileDetailsView = TFileView<QTreeView>;

class TLibraryBrowser : public QSplitter {
  Q_OBJECT

 public:
  explicit TLibraryBrowser(const TBrowserConfig& config, QWidget* parent = nullptr);
  ~TLibraryBrowser() override;

  const TBrowserConfig& Config() const { return config_; }

  // Rebuilds tree and list from the data folder: the root "Vanto" is added and selected,
  // the data folder scanned, the list filled and the first-level folders added.
  void BuildFolderTree();
  // FEntryList := the entries of folder (with size and time when the list shows them).
  void ScanFolder(const QString& folder);
  // Refills the list from FEntryList: one item per entry that passes IsTextFileName,
  // sorted by caption.
  void FillFileList();
  // Adds a child of root for each entry of FEntryList that is a folder of the data folder.
  void AddFolderNodes(QTreeWidgetItem* root);
  // The folder of a node, without a trailing separator.
  QString NodeToFolderPath(const QTreeWidgetItem* node) const;
  // The picture a node shows while selected: 0 for the root "Vanto", 2 for any other node.
  static int TreeView1GetSelectedIndex(const QTreeWidgetItem* node);
  // Scans the selected node's folder and refills the list; nothing when no node is selected.
  void RescanSelectedFolder();

  // The captions from the root down to node.
  static QStringList NodeCaptions(const QTreeWidgetItem* node);
  // The file-system names (fsname) from the root down to node; the root's is its caption.
  static QStringList NodeNames(const QTreeWidgetItem* node);
  QTreeWidgetItem* SelectedNode() const;
  // Rows of the selected items in list order.
  std::vector<int> SelectedRows() const;
  // Caption of the first selected item; empty when none is selected.
  QString SelectedItemCaption() const;
  // The path of the item shown as caption under the selected node, by the window's path
  // rule, made of the file system's names (a selected item first when several show the
  // same caption); a caption that is not listed stands for itself.
  QString ItemFilePath(const QString& caption) const;
  // Paths of every selected item in list order.
  QStringList SelectedFilePaths() const;

  // View style (TListStyle); an unknown value shows small icons. Details only when DetailColumns.
  void SetViewStyle(int style);
  int ViewStyle() const { return style_; }
  void SetColumnWidths(int name, int size, int date);
  int ColumnWidth(int column);

  const TEntryList& EntryList() const { return FEntryList; }
  const QString& AppDir() const { return FAppDir; }
  QTreeWidget* TreeView1() const { return tree_; }
  QStackedWidget* ListView1() const { return list_; }
  TFileListModel* ListModel() const { return model_; }
  // The view of the list now shown (icon view or details view).
  QAbstractItemView* ActiveListView() const;
  // The item a press at point (viewport coordinates) of view acts on: without full-row
  // selection in the one-column list, only a press on the picture or the caption hits it.
  QModelIndex ItemAt(QAbstractItemView* view, QPoint point) const;
  TFileIconView* IconView() const { return iconView_; }
  // Made on first use (a list shown with icons does without it).
  TFileDetailsView* DetailsView();
  // The font of the list, in whichever view shows it.
  void SetListFont(const QFont& font);
  // The single-shot timer of the delayed change report.
  QTimer* ChangeTimer() { return &changeTimer_; }

 signals:
  // The delayed selection change was reported for node; emitted before the rescan.
  void FolderChangeReported(QTreeWidgetItem* node);
  // A mouse press in the list, after it selected (or, on empty space, cleared) items.
  void ItemMouseDown(Qt::MouseButton button);
  // Enter was pressed in the list (the key goes no further).
  void ItemEnterPressed();

 private:
  template <class>
  friend class TFileView;
  void ListMousePressed(QAbstractItemView* view, QMouseEvent* event);
  bool ListKeyPressed(QKeyEvent* event);
  void ListEntered(QAbstractItemView* view);
  void TreeMouseDown(Qt::MouseButton button);
  void ChangeReported();
  QIcon Picture(int index) const;
  // The widths last set, on the details view's header.
  void ApplyColumnWidths();
  QIcon NodeIcon(int picture, int selectedPicture) const;

  TBrowserConfig config_;
  QString FAppDir;
  TEntryList FEntryList;
  TFolderTreeView* tree_ = nullptr;
  QStackedWidget* list_ = nullptr;
  TFileListModel* model_ = nullptr;
  TFileIconView* iconView_ = nullptr;
  TFileDetailsView* detailsView_ = nullptr;
  std::array<int, 3> columnWidths_{200, 80, 140};
  std::optional<QFont> listFont_;
  QTimer changeTimer_;
  int style_ = kSmallIcons;
};

template <class View>
void TFileView<View>::mousePressEvent(QMouseEvent* event) {
  // Beside the caption of a row that is not selected as a whole, the press falls on
  // empty space.
  const QPoint point = event->position().toPoint();
  if (View::indexAt(point).isValid() && !owner_->ItemAt(this, point).isValid()) {
    View::selectionModel()->clearSelection();
  } else {
    View::mousePressEvent(event);
  }
  owner_->ListMousePressed(this, event);
}

template <class View>
void TFileView<View>::keyPressEvent(QKeyEvent* event) {
  if (!owner_->ListKeyPressed(event)) View::keyPressEvent(event);
}

template <class View>
void TFileView<View>::focusInEvent(QFocusEvent* event) {
  View::focusInEvent(event);
  owner_->ListEntered(this);
}
