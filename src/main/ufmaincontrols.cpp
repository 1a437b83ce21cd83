// The main window's controls: created, laid out and placed from the settings.
#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "browser/librarybrowser.h"
#include "drill/drillview.h"
#include "main/maintools.h"
#include "main/toolicons.h"
#include "main/ufmain.h"
#include "platform/screens/screenplace.h"
#include "reading/readingmemo.h"
#include "shared/appdir.h"
#include "shared/settings.h"

namespace {

const char* const kButtonSize = "vantoloButtonSize";

QToolBar* MakeToolBar(QWidget* parent, const QString& name, int height, int buttonHeight) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setIconSize(QSize(32, 32));
  bar->setFixedHeight(height);
  bar->setContentsMargins(4, 0, 0, 0);
  // Sizes set on each button, not by a style sheet: a style sheet makes every start
  // parse and match it for each button.
  bar->setProperty(kButtonSize, QSize(35, buttonHeight - 4));
  return bar;
}

void AddToolAction(QToolBar* bar, QAction* action) {
  bar->addAction(action);
  if (QWidget* button = bar->widgetForAction(action)) button->setFixedSize(bar->property(kButtonSize).toSize());
}

// The page tabs are at least 110 pixels wide.
class TPageTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    size.setWidth(std::max(size.width(), 110));
    return size;
  }
};

class TPageControl : public QTabWidget {
 public:
  explicit TPageControl(QWidget* parent) : QTabWidget(parent) { setTabBar(new TPageTabBar(this)); }
};

}  // namespace

QFont GothicPixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

void TfrmMain::CreateControls() {
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);

  Splitter2 = new QSplitter(Qt::Vertical, central);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->setHandleWidth(3);
  Splitter2->setChildrenCollapsible(false);
  centralLayout->addWidget(Splitter2);

  PageControl1 = new TPageControl(Splitter2);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setFont(GothicPixelFont(12));
  PageControl1->setDocumentMode(true);
  // Neither Tab nor the arrow keys reach the page tabs: the keys belong to the drill.
  PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);

  // Write page: the drill area above the two tool bars.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* writeLayout = new QVBoxLayout(TabSheet1);
  writeLayout->setContentsMargins(0, 0, 0, 0);
  writeLayout->setSpacing(0);
  PaintBox1 = new TDrillView(*FDrill, TabSheet1);
  writeLayout->addWidget(PaintBox1, 1);
  ToolBar1 = MakeToolBar(TabSheet1, QStringLiteral("ToolBar1"), 43, 41);
  ToolBar2 = MakeToolBar(TabSheet1, QStringLiteral("ToolBar2"), 40, 38);
  writeLayout->addWidget(ToolBar1);
  writeLayout->addWidget(ToolBar2);

  ToolBar3 = MakeToolBar(nullptr, QStringLiteral("ToolBar3"), 42, 38);
  CreateToolButtons();

  // Listen & Read page: the text above its tool bar.
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  auto* readLayout = new QVBoxLayout(TabSheet2);
  readLayout->setContentsMargins(0, 0, 0, 0);
  readLayout->setSpacing(0);
  readLayout->addWidget(ToolBar3);
  // Shown first, the Write page is all the first picture needs; the reading text's
  // box follows it (CreateReadingText).
  if (!deferReadingText_) CreateReadingText();

  PageControl1->addTab(TabSheet1, QStringLiteral("鍛錬 Write"));
  PageControl1->addTab(TabSheet2, QStringLiteral("鍛錬 Listen && Read"));

  // The library browser below the pages.
  FAppDir = appdir::DataFolder();
  Browser = new TLibraryBrowser(TBrowserConfig::MainWindow(FAppDir, &ImageList2, settings_), Splitter2);
  Browser->setObjectName(QStringLiteral("Splitter1"));
  Splitter1 = Browser;
  TreeView1 = Browser->TreeView1();
  ListView1 = Browser->ListView1();
  TreeView1->setFont(GothicPixelFont(16));
  Browser->SetListFont(GothicPixelFont(16));
  Browser->SetColumnWidths(settings_.NameColumnWidth(), settings_.SizeColumnWidth(), settings_.DateColumnWidth());
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu2 = new QMenu(TreeView1);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  Refresh1 = PopupMenu2->addAction(QStringLiteral("最新の情報に更新(&R)"));
  Refresh1->setObjectName(QStringLiteral("Refresh1"));
  connect(TreeView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu2->popup(TreeView1->viewport()->mapToGlobal(pos)); });
  connect(Browser, &TLibraryBrowser::FolderChangeReported, this, [this] { TreeView1Change(); });
  connect(Browser, &TLibraryBrowser::ItemMouseDown, this, &TfrmMain::ListView1MouseDown);
  connect(Browser, &TLibraryBrowser::ItemEnterPressed, this, &TfrmMain::ListView1KeyPress);

  setCentralWidget(central);

  // Status bar: two panels, no size grip.
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(false);
  bar->setFont(GothicPixelFont(12));
  StatusPanel0 = new QLabel(bar);
  StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
  StatusPanel0->setFixedWidth(75);
  StatusPanel1 = new QLabel(bar);
  StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
  StatusPanel1->setFixedWidth(160);
  for (QLabel* panel : {StatusPanel0, StatusPanel1}) panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(StatusPanel0);
  bar->addWidget(StatusPanel1);
  setStatusBar(bar);

  connect(Refresh1, &QAction::triggered, this, &TfrmMain::Refresh1Click);
}

void TfrmMain::CreateReadingText() {
  if (Memo1) return;
  Memo1 = new TReadingMemo(TabSheet2);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFont(GothicPixelFont(16));
  static_cast<QVBoxLayout*>(TabSheet2->layout())->insertWidget(0, Memo1, 1);
  connect(Memo1, &TReadingMemo::mousePressed, this, &TfrmMain::Memo1MouseDown);
}

void TfrmMain::CreateToolButtons() {
  readModeGroup_ = new QActionGroup(this);
  readTimingGroup_ = new QActionGroup(this);
  for (const TToolDef& def : MainToolTable()) {
    QToolBar* bar = def.Bar == 1 ? ToolBar1 : def.Bar == 2 ? ToolBar2 : ToolBar3;
    if (!def.Member) {
      bar->addSeparator();
      continue;
    }
    const QString hint = QString::fromUtf8(def.Hint);
    auto* action = new QAction(ToolIcon(def.Picture), def.Caption ? QString::fromUtf8(def.Caption) : hint, bar);
    action->setObjectName(QString::fromLatin1(def.Name));
    action->setToolTip(hint);
    action->setCheckable(def.Checkable);
    AddToolAction(bar, action);
    if (def.Group == TToolGroup::ReadMode) readModeGroup_->addAction(action);
    if (def.Group == TToolGroup::ReadTiming) readTimingGroup_->addAction(action);
    this->*def.Member = action;
    if (def.Click)
      connect(action, &QAction::triggered, this, [this, click = def.Click, action] {
        EnsureStarted();  // a button pressed before the start is complete waits for it
        click(*this, action);
      });
  }
}

void TfrmMain::PlaceFromSettings() {
  // Whatever the record holds, the window comes up on a screen and fits it.
  ApplyStoredPlace(*this, {settings_.MainLeft(), settings_.MainTop(), settings_.MainWidth(), settings_.MainHeight()});
  frameFitPending_ = true;
  appliedClient_ = size();

  // Lay the window out at its size now: a splitter shares out sizes that do not add up
  // to its own in proportion, so the page and the tree keep their stored sizes only
  // when the browser and the list are given exactly the rest.
  layout()->activate();
  if (QLayout* central = centralWidget()->layout()) central->activate();
  // When the window grows later, the browser and the list take the difference.
  Splitter2->setStretchFactor(0, 0);
  Splitter2->setStretchFactor(1, 1);
  const int pageHeight = std::max(settings_.PageHeight(), 1);
  Splitter2->setSizes({pageHeight, std::max(Splitter2->height() - Splitter2->handleWidth() - pageHeight, 1)});
  const int treeWidth = std::max(settings_.TreeWidth(), 1);
  Splitter1->setSizes({treeWidth, std::max(Splitter1->width() - Splitter1->handleWidth() - treeWidth, 1)});
  // Setting the page here is not a page change.
  if (settings_.ActivePage() != TPage::Write) CreateReadingText();
  PageControl1->setCurrentWidget(settings_.ActivePage() != TPage::Write ? TabSheet2 : TabSheet1);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    CreateReadingText();  // a tab clicked before the start is complete
    PageControl1Change();
  });
}
