/*
 * Builds the editor window and ties its text box, check column, library browser and status panels
 * together by signals. The constructor makes the actions first, because menus and tool bar share
 * them, then the controls, and only then places the window and fills the panels. Edits and caret
 * moves come back as signals from the text box, which refresh the panels and keep the check column
 * at the same first line. A format check takes the whole text at once and hands its marks to the
 * column. The window's bounds come from the settings and go back there when a close is agreed.
 */
#include "editor/ufeditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <optional>
#include <stdexcept>

#include "browser/librarybrowser.h"
#include "editor/editoricons.h"
#include "editor/editortext.h"
#include "editor/editorwidgets.h"
#include "editor/formatcheck.h"
#include "shared/dialogs.h"
#include "shared/messages.h"
#include "shared/screens.h"
#include "shared/settings.h"

namespace {

// Sized in pixels, not points, so that the text stays in proportion to the fixed pixel widths used
// below, whatever the screen's resolution.
QFont GothicPixelFont(int pixels) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixels);
  return font;
}

// These two texts are more than labels: RichEdit1KeyDown reads the panel's text back to learn
// which mode is on.
const QString kInsert = QStringLiteral("挿入");
const QString kOverwrite = QStringLiteral("上書き");

// Called in the constructor's initializer list, so a null service throws before settings_
// dereferences services_.Settings and before any control exists.
const TEditorServices& Complete(const TEditorServices& services) {
  if (!services.Complete()) throw std::invalid_argument("TfrmEditor: a service is missing");
  return services;
}

}  // namespace

// services_ has to stay declared before settings_ in the class, since members are initialized in
// declaration order and settings_ is bound through it. CustomizeWindowHint turns off the default
// decorations, so only the title, system menu and close button named here are asked for, without
// minimize or maximize.
TfrmEditor::TfrmEditor(const TEditorServices& services, IEditorHost& host)
    : QMainWindow(host.OwnerWindow(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(Complete(services)),
      settings_(*services_.Settings),
      host_(host) {
  setObjectName(QStringLiteral("frmEditor"));
  // An accepted close deletes the window, so it must be created with new, and a plain pointer to
  // it dangles afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(GothicPixelFont(16));
  setMinimumSize(300, 180);
  resize(620, 402);
  FAppDir = host_.DataFolder();
  // "C:/data" becomes "C:/data/", while an empty folder stays empty instead of turning into the
  // root "/". This has to be settled before CreateControls, which passes FAppDir to the browser.
  if (!FAppDir.isEmpty() && !FAppDir.endsWith(QLatin1Char('/'))) FAppDir += QLatin1Char('/');

  // The order matters: menus and controls use the action pointers, which are null until
  // CreateActions has run, and PlaceFromSettings sizes splitters that CreateControls makes.
  CreateActions();
  CreateMenus();
  CreateControls();
  PlaceFromSettings();
  UpdateCaption();
  FUntitled = true;
  // The panels are otherwise written in answer to signals, so their first contents are set by hand
  // here.
  StatusPanels[2]->setText(kInsert);
  ShowModified(Modified());
  ShowCaretPos();
  SetImeColors();
  Panel1->BuildFolderTree();
}

// The child widgets are deleted by the base class destructor, when the members of TfrmEditor are
// already gone. A signal sent at that point would run a slot on a half-destroyed window. The
// disconnects also cut the lambdas, because this is their context object.
TfrmEditor::~TfrmEditor() {
  // The controls go after this part of the window: nothing they report may reach it.
  for (QObject* sender :
       std::initializer_list<QObject*>{RichEdit1, RichEdit1->verticalScrollBar(), RichEdit2, Panel1})
    QObject::disconnect(sender, nullptr, this, nullptr);
}

void TfrmEditor::CreateActions() {
  // Makes one action owned by the window. Without a hint Qt derives the tool tip from the text,
  // and std::nullopt leaves the action without an icon.
  auto make = [this](const char* name, const QString& text, const QString& hint, std::optional<EditorPicture> picture,
                     const QKeySequence& shortcut = QKeySequence()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    if (picture) action->setIcon(EditorIcon(*picture));
    if (!hint.isEmpty()) action->setToolTip(hint);
    if (!shortcut.isEmpty()) {
      action->setShortcut(shortcut);
      // The shortcut works wherever the focus is in this window, the folder tree included, which
      // is why the undo, cut, copy and paste handlers ask TextBoxHasFocus themselves.
      action->setShortcutContext(Qt::WindowShortcut);
    }
    // An action's shortcut is live only while the action belongs to a widget, so the window itself
    // takes each one, independent of menus and tool bar.
    addAction(action);
    return action;
  };
  F1 = make("F1", QStringLiteral("フォルダの新規作成(&F)"), QString(), EditorPicture::NewFolder);
  New = make("New", QStringLiteral("新規作成(&N)"), QStringLiteral("新規作成"), EditorPicture::New);
  Open = make("Open", QStringLiteral("開く(&O)..."), QStringLiteral("開く"), EditorPicture::Open);
  Save = make("Save", QStringLiteral("上書き保存(&S)"), QStringLiteral("上書き保存"), EditorPicture::Save);
  SaveAs = make("SaveAs", QStringLiteral("名前を付けて保存(&A)..."), QStringLiteral("名前を付けて保存"),
                EditorPicture::SaveAs);
  Exit1 = make("Exit1", QStringLiteral("終了(&X)"), QString(), std::nullopt);
  EditUndo1 = make("EditUndo1", QStringLiteral("元に戻す(&U)"), QStringLiteral("元に戻す"), EditorPicture::Undo,
                   QKeySequence(Qt::CTRL | Qt::Key_Z));
  EditCut1 = make("EditCut1", QStringLiteral("切り取り(&T)"), QStringLiteral("切り取り"), EditorPicture::Cut,
                  QKeySequence(Qt::CTRL | Qt::Key_X));
  EditCopy1 = make("EditCopy1", QStringLiteral("コピー(&C)"), QStringLiteral("コピー"), EditorPicture::Copy,
                   QKeySequence(Qt::CTRL | Qt::Key_C));
  EditPaste1 = make("EditPaste1", QStringLiteral("貼り付け(&P)"), QStringLiteral("貼り付け"), EditorPicture::Paste,
                    QKeySequence(Qt::CTRL | Qt::Key_V));
  EditDelete1 = make("EditDelete1", QStringLiteral("削除(&D)"), QStringLiteral("削除"), EditorPicture::Delete,
                     QKeySequence(Qt::CTRL | Qt::Key_Delete));
  EditSelectAll1 = make("EditSelectAll1", QStringLiteral("すべてを選択(&A)"), QStringLiteral("すべてを選択"),
                        EditorPicture::SelectAll);
  CheckFrmt1 = make("CheckFrmt1", QStringLiteral("書式チェック(&C)"), QString(), EditorPicture::Check);
  CheckDel1 = make("CheckDel1", QStringLiteral("書式チェック欄を消す(&S)"), QString(), std::nullopt);
  DispFrmt1 = make("DispFrmt1", QStringLiteral("書式例の表示(&D)"), QString(), EditorPicture::Example);
  // The tool bar gets its own two actions, with a hint and without the menu's mnemonic. They run
  // the same slots as CheckFrmt1 and DispFrmt1.
  ToolButton13 =
      make("ToolButton13", QStringLiteral("書式チェック"), QStringLiteral("書式チェック"), EditorPicture::Check);
  ToolButton14 =
      make("ToolButton14", QStringLiteral("書式例の表示"), QStringLiteral("書式例の表示"), EditorPicture::Example);

  connect(F1, &QAction::triggered, this, &TfrmEditor::CreateNewFolder);
  connect(New, &QAction::triggered, this, &TfrmEditor::NewExecute);
  connect(Open, &QAction::triggered, this, &TfrmEditor::OpenExecute);
  connect(Save, &QAction::triggered, this, [this] { SaveCurrent(); });
  connect(SaveAs, &QAction::triggered, this, [this] { SaveFileAs(); });
  // Going through close() sends a closeEvent, so this command meets the same save prompt as the
  // title bar's button.
  connect(Exit1, &QAction::triggered, this, &TfrmEditor::close);
  // The standard edit commands act on the text box while it has the focus.
  connect(EditUndo1, &QAction::triggered, this, [this] {
    if (TextBoxHasFocus()) RichEdit1->undo();
  });
  connect(EditCut1, &QAction::triggered, this, [this] {
    if (TextBoxHasFocus()) RichEdit1->cut();
  });
  connect(EditCopy1, &QAction::triggered, this, [this] {
    if (TextBoxHasFocus()) RichEdit1->copy();
  });
  connect(EditPaste1, &QAction::triggered, this, [this] {
    if (TextBoxHasFocus()) RichEdit1->paste();
  });
  connect(EditSelectAll1, &QAction::triggered, this, [this] {
    if (TextBoxHasFocus()) RichEdit1->selectAll();
  });
  connect(EditDelete1, &QAction::triggered, this, &TfrmEditor::EditDelete1Execute);
  connect(CheckFrmt1, &QAction::triggered, this, &TfrmEditor::CheckFrmt1Click);
  connect(ToolButton13, &QAction::triggered, this, &TfrmEditor::CheckFrmt1Click);
  connect(CheckDel1, &QAction::triggered, this, &TfrmEditor::CheckDel1Click);
  connect(DispFrmt1, &QAction::triggered, this, &TfrmEditor::DispFrmt1Click);
  connect(ToolButton14, &QAction::triggered, this, &TfrmEditor::DispFrmt1Click);
}

// focusWidget() is the focus child this window remembers, not the application's current one, so
// the answer also holds while the window is inactive.
bool TfrmEditor::TextBoxHasFocus() const { return focusWidget() == RichEdit1; }

void TfrmEditor::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  file->addAction(F1);
  file->addSeparator();
  file->addActions({New, Open});
  file->addSeparator();
  file->addActions({Save, SaveAs});
  file->addSeparator();
  file->addAction(Exit1);
  QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
  edit->addAction(EditUndo1);
  edit->addSeparator();
  edit->addActions({EditCut1, EditCopy1, EditPaste1, EditDelete1});
  edit->addSeparator();
  edit->addAction(EditSelectAll1);
  QMenu* check = menuBar()->addMenu(QStringLiteral("書式チェック(&C)"));
  check->addActions({CheckFrmt1, CheckDel1});
  check->addSeparator();
  check->addAction(DispFrmt1);

  // The popup holds the same QAction objects as the edit menu and the tool bar, so enabling or
  // disabling one shows in all three.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addActions({EditCut1, EditCopy1, EditPaste1, EditDelete1});
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(EditSelectAll1);
}

void TfrmEditor::CreateControls() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // With the window's own NoContextMenu below, this keeps away QMainWindow's built-in menu,
  // through which the user could hide the tool bar.
  ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
  ToolBar1->addActions({New, Open});
  ToolBar1->addSeparator();
  ToolBar1->addActions({Save, SaveAs});
  ToolBar1->addSeparator();
  ToolBar1->addActions({EditUndo1, EditCut1, EditCopy1, EditPaste1, EditDelete1});
  ToolBar1->addSeparator();
  ToolBar1->addActions({ToolButton13, ToolButton14});
  addToolBar(Qt::TopToolBarArea, ToolBar1);
  setContextMenuPolicy(Qt::NoContextMenu);

  Splitter2 = new QSplitter(Qt::Horizontal, this);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->setChildrenCollapsible(false);
  Splitter2->setHandleWidth(3);
  Panel1 = new TLibraryBrowser(TBrowserConfig::Editor(FAppDir, &host_.BrowserImages()), Splitter2);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->TreeView1()->setFont(GothicPixelFont(16));
  Splitter2->addWidget(Panel1);

  auto* textArea = new QWidget(Splitter2);
  auto* row = new QHBoxLayout(textArea);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  RichEdit1 = new TEditorText(textArea);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit2 = new TCheckColumn(RichEdit1, textArea);
  RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
  // A hidden widget takes no room in the row, so the text box fills the area until CheckFrmt1Click
  // shows the column.
  RichEdit2->hide();
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The column is created second, because it needs the text box, but is added first so that it
  // stands on the left.
  row->addWidget(RichEdit2);
  row->addWidget(RichEdit1, 1);
  Splitter2->addWidget(textArea);
  // Index 0 is the browser and 1 the text area, so a change of the window's width goes to the
  // text. PlaceFromSettings relies on the same order.
  Splitter2->setStretchFactor(0, 0);
  Splitter2->setStretchFactor(1, 1);
  setCentralWidget(Splitter2);

  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("StatusBar1"));
  bar->setSizeGripEnabled(true);
  // The status bar's own smaller font: "  123 :    4" fits its 70 pixels.
  bar->setFont(GothicPixelFont(12));
  // Panels by index: 0 the caret's place, 1 the modified mark, 2 insert or overwrite, 3 the error
  // count. The other methods address them by these numbers.
  const std::array<int, 4> widths{70, 70, 70, 50};
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The last panel reaches to the window's edge.
    if (i + 1 < StatusPanels.size()) {
      panel->setFixedWidth(widths[i]);
      bar->addWidget(panel);
    } else {
      panel->setMinimumWidth(widths[i]);
      bar->addWidget(panel, 1);
    }
    StatusPanels[i] = panel;
  }
  setStatusBar(bar);

  // A scroll area reports this position in its viewport's coordinates, so the viewport has to map
  // it to the screen.
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(at)); });
  // The text box's first visible line is its vertical scroll bar's value: keys, the wheel
  // and the bar itself all move the view through it.
  connect(RichEdit1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfrmEditor::AlignCheckColumn);
  // Several signals lead to AlignCheckColumn for one action. The extra calls are cheap, as it does
  // nothing when both first lines already agree.
  connect(RichEdit1, &TEditorText::InputHandled, this, &TfrmEditor::AlignCheckColumn);
  connect(RichEdit1->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TfrmEditor::AlignCheckColumn);
  connect(RichEdit1, &TEditorText::textChanged, this, &TfrmEditor::RichEdit1Change);
  connect(RichEdit1, &TEditorText::modificationChanged, this, &TfrmEditor::ShowModified);
  connect(RichEdit1, &TEditorText::cursorPositionChanged, this, &TfrmEditor::ShowCaretPos);
  connect(RichEdit1, &TEditorText::selectionChanged, this, &TfrmEditor::ShowCaretPos);
  connect(RichEdit1, &TEditorText::InsertPressed, this, &TfrmEditor::RichEdit1KeyDown);
  connect(RichEdit1, &TEditorText::undoAvailable, EditUndo1, &QAction::setEnabled);
  // Paste is left out because it depends on the clipboard and not on a selection. The new text box
  // has none selected, so these start disabled and copyAvailable drives them from then on.
  for (QAction* a : {EditCut1, EditCopy1, EditDelete1}) {
    a->setEnabled(false);
    connect(RichEdit1, &TEditorText::copyAvailable, a, &QAction::setEnabled);
  }
  EditUndo1->setEnabled(false);
  connect(RichEdit2, &TCheckColumn::Entered, this, [this] { RichEdit1->setFocus(Qt::MouseFocusReason); });
  // sendEvent delivers at once and does not take ownership of the event. The column is not
  // scrolled directly: the bar's new value brings it along through AlignCheckColumn.
  connect(RichEdit2, &TCheckColumn::WheelTurned, this,
          [this](QWheelEvent* event) { QCoreApplication::sendEvent(RichEdit1->verticalScrollBar(), event); });
  connect(Panel1, &TLibraryBrowser::ItemMouseDown, this, [this](Qt::MouseButton) { ListView1MouseDown(); });
}

void TfrmEditor::PlaceFromSettings() {
  // Stored sizes below the minimum are raised to it: a width of 250 becomes 300. The resize comes
  // before the move because the screen test uses size().
  const QSize wanted(std::max(settings_.EditorWidth(), minimumWidth()), std::max(settings_.EditorHeight(), minimumHeight()));
  resize(wanted);
  // A place that lies wholly outside every screen comes back onto the primary screen.
  move(services_.Screens->TopLeftOnSomeScreen(QPoint(settings_.EditorLeft(), settings_.EditorTop()), size()));
  // A splitter shares out sizes that do not add up to its own in proportion: lay the
  // window out first and give the text and the list exactly the rest.
  layout()->activate();
  // In a splitter 620 wide with a handle of 3, a panel of 200 leaves 417 for the text. The lower
  // bound of 1 on both sides covers a stored width that is zero, negative or larger than the
  // window.
  const int panelWidth = std::max(settings_.EditorPanelWidth(), 1);
  Splitter2->setSizes({panelWidth, std::max(Splitter2->width() - Splitter2->handleWidth() - panelWidth, 1)});
  const int treeHeight = std::max(settings_.EditorTreeHeight(), 1);
  Panel1->setSizes({treeHeight, std::max(Panel1->height() - Panel1->handleWidth() - treeHeight, 1)});
}

bool TfrmEditor::Modified() const { return RichEdit1->isModified(); }

void TfrmEditor::UpdateCaption() { setWindowTitle(editortext::EditorCaption(FFileName)); }

void TfrmEditor::SetImeColors() { RichEdit1->SetImeColors(); }

// Unlike the other edit commands this one does not ask for the focus: the selected text goes even
// when the browser has it.
void TfrmEditor::EditDelete1Execute() { RichEdit1->RemoveSelectedText(); }

// Ignoring the event keeps the window open; accepting it also leads to its deletion, through
// WA_DeleteOnClose.
void TfrmEditor::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TfrmEditor::FormCloseQuery() {
  if (!QuerySave()) return false;
  // pos() includes the window frame and width() and height() leave it out, just as move() and
  // resize() expect them, so the window does not drift or grow from one session to the next.
  settings_.SetEditorLeft(pos().x());
  settings_.SetEditorTop(pos().y());
  settings_.SetEditorWidth(width());
  settings_.SetEditorHeight(height());
  return true;
}

// ---- format check ----

void TfrmEditor::CheckFrmt1Click() {
  RichEdit2->show();
  CheckFormat();
}

void TfrmEditor::CheckDel1Click() {
  RichEdit2->Clear();
  RichEdit2->hide();
}

void TfrmEditor::DispFrmt1Click() { services_.Messenger->ShowMessage(MsgIcon::Information, FormatDescription()); }

void TfrmEditor::CheckFormat() {
  const editortext::TEncodedLines lines(RichEdit1->toPlainText());
  // The :: is needed: inside the class the plain name finds this member, which takes no arguments.
  // The result describes the text as it is now; RichEdit1Change does not run the check again.
  const TFormatResult result = ::CheckFormat(lines.Lines());
  RichEdit2->SetMarks(result.Marks);
  AlignCheckColumn();
  FCheckRun = true;
  StatusPanels[3]->setText(ErrorCountText(result.ErrorCount));
}

// ---- status bar and check column ----

void TfrmEditor::ShowCaretPos() {
  const TTextPos start = RichEdit1->Buffer().SelectionStart();
  StatusPanels[0]->setText(editortext::CaretPositionText(start.Line + 1, start.Column + 1));
}

void TfrmEditor::ShowModified(bool modified) {
  StatusPanels[1]->setText(modified ? QStringLiteral("変更あり") : QString());
}

void TfrmEditor::RichEdit1KeyDown() {
  // The panel's text is the state being switched: 挿入 gives true, so the panel turns to 上書き and the
  // text box overwrites; the next press reverses both. Code that changes one of the two must
  // change the other.
  const bool overwrite = StatusPanels[2]->text() != kOverwrite;
  StatusPanels[2]->setText(overwrite ? kOverwrite : kInsert);
  RichEdit1->setOverwriteMode(overwrite);
}

void TfrmEditor::RichEdit1Change() {
  ShowModified(Modified());
  // The column follows the text's line count at its end; its marks stay where they are.
  const TLineBuffer& text = RichEdit1->Buffer();
  // An empty last line means that the text is empty or ends with a line break, so TextLineCount is
  // told of it. The index relies on the buffer holding at least one line; with none it would be
  // -1.
  RichEdit2->SetLineCount(
      static_cast<int>(editortext::TextLineCount(text.LineCount(), text.Line(text.LineCount() - 1).isEmpty())));
  AlignCheckColumn();
}

int TfrmEditor::FirstVisibleLine() const { return RichEdit1->FirstVisibleLine(); }

int TfrmEditor::CheckColumnFirstVisibleLine() const { return RichEdit2->FirstVisibleLine(); }

void TfrmEditor::AlignCheckColumn() {
  const int f1 = FirstVisibleLine();
  if (f1 != CheckColumnFirstVisibleLine()) RichEdit2->SetFirstVisibleLine(f1);
}
