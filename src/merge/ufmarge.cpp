/*
 * Shows the modal merge window, in which files are picked in a library browser, merged by a button
 * and reported on in a memo. The constructor builds the controls, restores the stored placement
 * and then fills the folder tree. A click on the merge button passes the selected paths to
 * merge::MergeChecked, with a callback that makes the host write back its open lesson before the
 * first read. The report then goes to the memo and the written path to the host. Closing stores
 * the window's placement in the settings object that the next opening reads.
 */
#include "merge/ufmarge.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "browser/librarybrowser.h"
#include "merge/checkedmerge.h"
#include "merge/mergehost.h"
#include "shared/displaytext.h"
#include "shared/messages.h"
#include "shared/screens.h"
#include "shared/settings.h"

namespace {

constexpr int kMinWidth = 320;
constexpr int kMinHeight = 220;
constexpr int kPanel2MinHeight = 30;
constexpr int kButtonBarHeight = 40;

QToolButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Without focus, a click on the button leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  button->setMinimumSize(90, 28);
  return button;
}

}  // namespace

TfrmMerge::TfrmMerge(IMergeHost& host, IInputBox& inputBox, IMessenger& messenger, const IScreens& screens,
                     TSettings& settings, QWidget* parent)
    : QDialog(parent), host_(host), inputBox_(inputBox), messenger_(messenger), screens_(screens),
      settings_(settings) {
  setObjectName(QStringLiteral("frmMerge"));
  setWindowTitle(QStringLiteral("ファイルの選択"));
  // CustomizeWindowHint drops the default title bar parts, so only those listed are requested and
  // there are no minimize or maximize buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(16);
  setFont(font);
  setMinimumSize(kMinWidth, kMinHeight);

  // FAppDir must be ready before CreateControls, which builds the browser from it. An empty folder
  // gets no slash, since that would make it the root folder.
  FAppDir = host_.DataFolder();
  if (!FAppDir.isEmpty() && !FAppDir.endsWith(QLatin1Char('/'))) FAppDir += QLatin1Char('/');
  CreateControls();
  PlaceFromSettings();
  Browser->BuildFolderTree();
}

TfrmMerge::~TfrmMerge() = default;

void TfrmMerge::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Splitter2 = new QSplitter(Qt::Vertical, this);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->setChildrenCollapsible(false);
  Splitter2->setHandleWidth(3);
  layout->addWidget(Splitter2);

  Panel2 = new QWidget(Splitter2);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setMinimumHeight(kPanel2MinHeight);
  auto* upper = new QVBoxLayout(Panel2);
  upper->setContentsMargins(0, 0, 0, 0);
  // The browser is itself the splitter between tree and list, so Splitter1 below is a second
  // pointer to the same object. TreeView1 and ListView1 likewise point to parts that the browser
  // supplies.
  Browser = new TLibraryBrowser(TBrowserConfig::Merge(FAppDir, &host_.BrowserImages()), Panel2);
  Browser->setObjectName(QStringLiteral("Splitter1"));
  upper->addWidget(Browser);
  Splitter1 = Browser;
  TreeView1 = Browser->TreeView1();
  ListView1 = Browser->ListView1();
  // Panel2 goes in first and has index 0, Panel1 index 1. The stretch factors, PlaceFromSettings
  // and FormCloseQuery all rely on this order.
  Splitter2->addWidget(Panel2);

  Panel1 = new QWidget(Splitter2);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* lower = new QVBoxLayout(Panel1);
  lower->setContentsMargins(0, 0, 0, 0);
  lower->setSpacing(0);
  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Memo1->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  // A right click opens no menu, and the event is not passed on to the parent either.
  Memo1->setContextMenuPolicy(Qt::PreventContextMenu);
  lower->addWidget(Memo1, 1);

  Panel3 = new QWidget(Panel1);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(kButtonBarHeight);
  auto* buttons = new QHBoxLayout(Panel3);
  buttons->setContentsMargins(8, 4, 8, 4);
  buttons->addStretch(1);
  SpeedButton1 = MakeButton(Panel3, QStringLiteral("SpeedButton1"), QStringLiteral("マージ"));
  SpeedButton2 = MakeButton(Panel3, QStringLiteral("SpeedButton2"), QStringLiteral("閉じる"));
  buttons->addWidget(SpeedButton1);
  buttons->addWidget(SpeedButton2);
  lower->addWidget(Panel3);
  // The lower part can shrink until the report is gone, but the button bar always keeps its full
  // height.
  Panel1->setMinimumHeight(kButtonBarHeight);
  Splitter2->addWidget(Panel1);

  // A taller window gives the room to the tree and list; the report keeps its height.
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);

  connect(SpeedButton1, &QToolButton::clicked, this, &TfrmMerge::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TfrmMerge::SpeedButton2Click);
}

void TfrmMerge::PlaceFromSettings() {
  // The size is set before the move, because the screen check uses the final size. Stored sizes
  // below the window's minimum are raised to it.
  resize(std::max(settings_.MergeWidth(), minimumWidth()), std::max(settings_.MergeHeight(), minimumHeight()));
  // A place that lies wholly outside every screen comes back onto the primary screen.
  move(screens_.TopLeftOnSomeScreen(QPoint(settings_.MergeLeft(), settings_.MergeTop()), size()));

  // Lay the window out at its size first: a splitter shares out sizes that do not add
  // up to its own in proportion, so the stored sizes hold only when the rest is exact.
  layout()->activate();
  const int panelHeight = std::max(settings_.MergePanelHeight(), 1);
  // The handle's width is taken off so that the parts add up exactly. With a splitter height of
  // 500, a handle of 3 and a stored panel height of 150, the upper part gets 347. In a small
  // window the upper part is still asked for at least kPanel2MinHeight.
  Splitter2->setSizes({std::max(Splitter2->height() - Splitter2->handleWidth() - panelHeight, kPanel2MinHeight),
                       panelHeight});
  // Splitter1 sits inside Panel2, so that layout must run before the width used below is valid.
  Panel2->layout()->activate();
  const int treeWidth = std::max(settings_.MergeTreeWidth(), 1);
  Splitter1->setSizes({treeWidth, std::max(Splitter1->width() - Splitter1->handleWidth() - treeWidth, 1)});
}

void TfrmMerge::FormCloseQuery() {
  const QPoint place = pos();
  settings_.SetMergeWidth(width());
  settings_.SetMergeHeight(height());
  settings_.SetMergeLeft(place.x());
  settings_.SetMergeTop(place.y());
  // sizes() gives the tree's width at index 0 and, for Splitter2, the lower panel's height at
  // index 1. Should an entry be missing, the second argument of value keeps the stored number.
  settings_.SetMergeTreeWidth(Splitter1->sizes().value(0, settings_.MergeTreeWidth()));
  settings_.SetMergePanelHeight(Splitter2->sizes().value(1, settings_.MergePanelHeight()));
}

void TfrmMerge::done(int result) {
  // The close is always allowed.
  FormCloseQuery();
  // The placement is recorded before this call, which hides the dialog and ends exec.
  QDialog::done(result);
}

// The slot is called from Qt's event loop, which exceptions must not cross. They are shown here
// instead, and the window stays open for another try.
void TfrmMerge::SpeedButton1Click() {
  try {
    MergeChecked();
  } catch (const std::exception& e) {
    messenger_.ShowMessage(MsgIcon::Error, merge::kMergeError + QString::fromLocal8Bit(e.what()));
  }
}

void TfrmMerge::SpeedButton2Click() { close(); }

void TfrmMerge::GetSelectedFiles(QStringList& files) const {
  // With no folder node selected the list stays empty. The run then still asks for a name but
  // reads and writes nothing.
  if (!Browser->SelectedNode()) return;
  files << Browser->SelectedFilePaths();
}

void TfrmMerge::MergeChecked() {
  // The memo is cleared before the run, so a cancelled or failed merge leaves it empty and not
  // showing the previous report.
  Memo1->clear();
  QStringList sources;
  GetSelectedFiles(sources);
  // The merge:: prefix is needed, because the plain name would find this member function. The
  // callback runs within this call, so capturing this is enough.
  const merge::TMergeOutcome outcome = merge::MergeChecked(inputBox_, messenger_, FAppDir, sources,
                                                           [this] { host_.WriteBackOpenLesson(); });
  if (!outcome.Report.isEmpty()) {
    // One batch; the memo keeps "\n" line breaks.
    QString text = displaytext::ElideLines(merge::ReportText(outcome.Report));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo1->setPlainText(text);
  }
  // The path is empty when nothing was written, so the host hears only of a file that was really
  // replaced or created.
  if (!outcome.WrittenPath.isEmpty()) host_.LessonFileWritten(outcome.WrittenPath);
}

// Errors from a click on the merge button are handled in the window itself. This catch is for the
// rest, such as a constructor that throws before the window is shown.
void RunMergeWindow(IMergeHost& host, IInputBox& inputBox, IMessenger& messenger, const IScreens& screens,
                    TSettings& settings) {
  try {
    TfrmMerge form(host, inputBox, messenger, screens, settings);
    form.exec();
  } catch (const std::exception& e) {
    messenger.ShowMessage(MsgIcon::Error, merge::kMergeError + QString::fromLocal8Bit(e.what()));
  }
}
