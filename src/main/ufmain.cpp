#include "main/ufmain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "browser/librarybrowser.h"
#include "main/toolicons.h"
#include "platform/screens/screenplace.h"
#include "reading/caretreading.h"
#include "reading/readingmemo.h"
#include "drill/drill.h"
#include "drill/drillview.h"
#include "shared/codepage.h"
#include "reading/readingtext.h"
#include "shared/appdir.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"

namespace {


QFont GothicPixelFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QAction* AddTool(QToolBar* bar, const QString& name, const QString& hint, ToolPicture picture, bool checkable) {
  auto* action = new QAction(ToolIcon(picture), hint, bar);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setCheckable(checkable);
  bar->addAction(action);
  return action;
}

QToolBar* MakeToolBar(QWidget* parent, const QString& name, int height, int buttonHeight) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setIconSize(QSize(32, 32));
  bar->setFixedHeight(height);
  bar->setContentsMargins(4, 0, 0, 0);
  bar->setStyleSheet(QStringLiteral("QToolButton { min-width: 35px; max-width: 35px; min-height: %1px; max-height: %1px; }")
                         .arg(buttonHeight - 4));
  return bar;
}

}  // namespace

// What the drill asks of the main window.
class TMainDrillHost : public IDrillHost {
 public:
  explicit TMainDrillHost(TfrmMain& w) : w_(w) {}
  void PaintDrill() override { w_.PaintBox1->PaintDrill(); }
  void DrawCheckedMark() override { w_.PaintBox1->DrawCheckedMark(); }
  void DrawKeyError() override { w_.PaintBox1->DrawKeyError(); }
  void DrawNextPrompt() override { w_.PaintBox1->DrawNextPrompt(); }
  void DrawLastPrompt() override { w_.PaintBox1->DrawLastPrompt(); }
  void DrawEdgeMessage(const QString& text) override { w_.PaintBox1->DrawEdgeMessage(text); }
  void RequestRepaint() override { w_.PaintBox1->update(); }
  void SetStatusText(int panel, const QString& text) override {
    (panel == 0 ? w_.StatusPanel0 : w_.StatusPanel1)->setText(text);
  }
  void SetCaption(const QString& caption) override { w_.setWindowTitle(caption); }
  void ClearReading() override {
    w_.Memo1->clear();
    w_.FReadText.clear();
  }
  bool EnglishShown() const override { return w_.ToolButton1->isChecked(); }
  bool ShuffleOrder() const override { return w_.ToolButton3->isChecked(); }
  bool ReadFirst() const override { return w_.ToolButton21->isChecked(); }
  bool ReadAfter() const override { return w_.ToolButton22->isEnabled() && w_.ToolButton22->isChecked(); }
  bool HintButtonEnabled() const override { return w_.ToolButton4->isEnabled(); }
  void SetHintButtonEnabled(bool enabled) override { w_.ToolButton4->setEnabled(enabled); }
  void SpeakCurrent() override { w_.SpeakCurrent(); }
  void SpeakJapaneseLine() override { w_.ToolButton5Click(); }
  void SpeakEnglishLine() override { w_.ToolButton26Click(); }

 private:
  TfrmMain& w_;
};

TfrmMain::TfrmMain(const TMainServices& services, QWidget* parent) : QMainWindow(parent), services_(services) {
  if (!services_.Complete()) throw std::invalid_argument("TfrmMain: a service is missing");
  drillHost_ = std::make_unique<TMainDrillHost>(*this);
  FDrill = std::make_unique<TDrill>(*drillHost_, *services_.Messenger, WavePlayer());
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Vantolo"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(515, 330);
  setFont(GothicPixelFont(19, true));

  // 1. Settings.
  LoadSettings(*services_.Messenger, QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                                       : QSize(1024, 768));
  CreateControls();

  // 3. Speech.
  CreateSpeechEngine();

  // 5. Display toggles.
  ToolButton1->setChecked(Settings.ShowEnglish != 0);
  ToolButton4->setEnabled(!ToolButton1->isChecked());
  ToolButton10->setChecked(Settings.ShowJapanese != 0);
  // 6. Reading before or after typing.
  (Settings.ReadFirst ? ToolButton21 : ToolButton22)->setChecked(true);
  // 7. Read mode, or no speech at all.
  if (FSpeech) {
    if (Settings.ReadMode == 0) {
      ToolButton2->setChecked(true);
    } else if (Settings.ReadMode == 1) {
      ToolButton9->setChecked(true);
    } else {
      ToolButton19->setChecked(true);
      ToolButton21->setEnabled(false);
      ToolButton22->setEnabled(false);
    }
  } else {
    ToolButton19->setChecked(true);
    Settings.ReadMode = 2;
    SetSpeechButtonsEnabled(false);
    AddSpeechUnavailableEntry();
  }
  // 8. Shuffle.
  ToolButton3->setChecked(Settings.ShuffleOrder != 0);
  // 9. Place and sizes.
  PlaceFromSettings();
  // 10. The drill font.
  RewriteFontName();
  // 12, 13. Icons and the data-folder tree.
  AddShellIcons();
  BuildFolderTree();
  // No control of this window takes text: keys reach the judge as single characters
  // whichever control has the focus, never as input-method compositions.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_InputMethodEnabled, false);

  qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() {
  qApp->removeEventFilter(this);
  if (FSpeech) {
    try {
      FSpeech->AgentClassFree();
    } catch (const ControlError&) {
      // The controls go with the wrapper either way.
    }
    FSpeech.reset();
  }
}

IWavePlayer& TfrmMain::WavePlayer() { return *services_.WavePlayer; }

void TfrmMain::ShowMessage(MsgIcon icon, const QString& text) { services_.Messenger->ShowMessage(icon, text); }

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

  PageControl1 = new QTabWidget(Splitter2);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setFont(GothicPixelFont(12));
  PageControl1->setDocumentMode(true);
  PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 110px; }"));

  // Write page: the drill area above the two tool bars.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* writeLayout = new QVBoxLayout(TabSheet1);
  writeLayout->setContentsMargins(0, 0, 0, 0);
  writeLayout->setSpacing(0);
  PaintBox1 = new TDrillView(*FDrill, TabSheet1);
  PaintBox1->JapaneseShown = [this] { return ToolButton10->isChecked(); };
  PaintBox1->SpeechAvailable = [this] { return FSpeech != nullptr; };
  writeLayout->addWidget(PaintBox1, 1);
  ToolBar1 = MakeToolBar(TabSheet1, QStringLiteral("ToolBar1"), 43, 41);
  ToolBar2 = MakeToolBar(TabSheet1, QStringLiteral("ToolBar2"), 40, 38);
  writeLayout->addWidget(ToolBar1);
  writeLayout->addWidget(ToolBar2);

  ToolButton1 = AddTool(ToolBar1, QStringLiteral("ToolButton1"), QStringLiteral("英文表示"), ToolPicture::ShowEnglish, true);
  ToolButton10 = AddTool(ToolBar1, QStringLiteral("ToolButton10"), QStringLiteral("和文表示"), ToolPicture::ShowJapanese, true);
  ToolBar1->addSeparator();
  ToolButton9 = AddTool(ToolBar1, QStringLiteral("ToolButton9"), QStringLiteral("英文読み上げ"), ToolPicture::ReadEnglish, true);
  ToolButton2 = AddTool(ToolBar1, QStringLiteral("ToolButton2"), QStringLiteral("和文読み上げ"), ToolPicture::ReadJapanese, true);
  ToolButton2->setText(QStringLiteral("日本語読み上げ"));
  ToolButton19 = AddTool(ToolBar1, QStringLiteral("ToolButton19"), QStringLiteral("読まない"), ToolPicture::ReadNone, true);
  ToolBar1->addSeparator();
  ToolButton21 = AddTool(ToolBar1, QStringLiteral("ToolButton21"), QStringLiteral("先に読む"), ToolPicture::ReadBefore, true);
  ToolButton22 = AddTool(ToolBar1, QStringLiteral("ToolButton22"), QStringLiteral("後で読む"), ToolPicture::ReadAfter, true);
  ToolBar1->addSeparator();
  ToolButton8 = AddTool(ToolBar1, QStringLiteral("ToolButton8"), QStringLiteral("終了"), ToolPicture::Exit, false);
  ToolButton29 = AddTool(ToolBar1, QStringLiteral("ToolButton29"), QStringLiteral("ヘルプ"), ToolPicture::Help, false);
  ToolButton31 = AddTool(ToolBar1, QStringLiteral("ToolButton31"), QStringLiteral("バージョン情報"), ToolPicture::About, false);

  ToolButton6 = AddTool(ToolBar2, QStringLiteral("ToolButton6"), QStringLiteral("← 戻る"), ToolPicture::Back, false);
  ToolButton7 = AddTool(ToolBar2, QStringLiteral("ToolButton7"), QStringLiteral("進む →"), ToolPicture::Forward, false);
  ToolButton3 = AddTool(ToolBar2, QStringLiteral("ToolButton3"), QStringLiteral("入れ替え"), ToolPicture::Shuffle, true);
  ToolBar2->addSeparator();
  ToolButton4 = AddTool(ToolBar2, QStringLiteral("ToolButton4"), QStringLiteral("ヒント表示 F2"), ToolPicture::Hint, false);
  ToolButton5 = AddTool(ToolBar2, QStringLiteral("ToolButton5"), QStringLiteral("和文読み上げ F3"), ToolPicture::SpeakJapanese, false);
  ToolButton26 = AddTool(ToolBar2, QStringLiteral("ToolButton26"), QStringLiteral("英文読み上げ F4"), ToolPicture::SpeakEnglish, false);
  ToolButton12 = AddTool(ToolBar2, QStringLiteral("ToolButton12"), QStringLiteral("チェック F5"), ToolPicture::Check, false);
  ToolBar2->addSeparator();
  ToolButton43 = AddTool(ToolBar2, QStringLiteral("ToolButton43"), QStringLiteral("チェックマージ"), ToolPicture::CheckMerge, false);
  ToolButton16 = AddTool(ToolBar2, QStringLiteral("ToolButton16"), QStringLiteral("設定"), ToolPicture::Options, false);
  ToolButton18 = AddTool(ToolBar2, QStringLiteral("ToolButton18"), QStringLiteral("エディタ"), ToolPicture::Editor, false);

  readModeGroup_ = new QActionGroup(this);
  readModeGroup_->setExclusive(true);
  for (QAction* a : {ToolButton9, ToolButton2, ToolButton19}) readModeGroup_->addAction(a);
  readTimingGroup_ = new QActionGroup(this);
  readTimingGroup_->setExclusive(true);
  for (QAction* a : {ToolButton21, ToolButton22}) readTimingGroup_->addAction(a);

  // Listen & Read page: the text above its tool bar.
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  auto* readLayout = new QVBoxLayout(TabSheet2);
  readLayout->setContentsMargins(0, 0, 0, 0);
  readLayout->setSpacing(0);
  Memo1 = new TReadingMemo(TabSheet2);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFont(GothicPixelFont(16));
  readLayout->addWidget(Memo1, 1);
  ToolBar3 = MakeToolBar(TabSheet2, QStringLiteral("ToolBar3"), 42, 38);
  readLayout->addWidget(ToolBar3);
  ToolButton24 = AddTool(ToolBar3, QStringLiteral("ToolButton24"), QStringLiteral("一時停止・再開"), ToolPicture::Pause, true);
  ToolBar3->addSeparator();
  ToolButton34 = AddTool(ToolBar3, QStringLiteral("ToolButton34"), QStringLiteral("停止"), ToolPicture::Stop, false);
  ToolBar3->addSeparator();
  ToolButton33 = AddTool(ToolBar3, QStringLiteral("ToolButton33"), QStringLiteral("読み上げ"), ToolPicture::ReadAll, false);
  ToolButton35 = AddTool(ToolBar3, QStringLiteral("ToolButton35"), QStringLiteral("キャレット位置から読む"), ToolPicture::ReadFromCaret, false);
  ToolButton40 = AddTool(ToolBar3, QStringLiteral("ToolButton40"), QStringLiteral("キャレット位置の単語読み上げ"), ToolPicture::WordAtCaret, true);
  ToolBar3->addSeparator();
  ToolButton37 = AddTool(ToolBar3, QStringLiteral("ToolButton37"), QStringLiteral("終了"), ToolPicture::Exit, false);

  PageControl1->addTab(TabSheet1, QStringLiteral("鍛錬 Write"));
  PageControl1->addTab(TabSheet2, QStringLiteral("鍛錬 Listen && Read"));

  // The library browser below the pages.
  FAppDir = appdir::DataFolder();
  Browser = new TLibraryBrowser(TBrowserConfig::MainWindow(FAppDir, &ImageList2), Splitter2);
  Browser->setObjectName(QStringLiteral("Splitter1"));
  Splitter1 = Browser;
  TreeView1 = Browser->TreeView1();
  ListView1 = Browser->ListView1();
  TreeView1->setFont(GothicPixelFont(16));
  for (QWidget* view : {static_cast<QWidget*>(Browser->IconView()), static_cast<QWidget*>(Browser->DetailsView())})
    view->setFont(GothicPixelFont(16));
  Browser->SetColumnWidths(Settings.NameColumnWidth, Settings.SizeColumnWidth, Settings.DateColumnWidth);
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
  StatusPanel0->setFixedWidth(75);
  StatusPanel1 = new QLabel(bar);
  StatusPanel1->setFixedWidth(160);
  for (QLabel* panel : {StatusPanel0, StatusPanel1}) panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  bar->addWidget(StatusPanel0);
  bar->addWidget(StatusPanel1);
  setStatusBar(bar);

  // Events.
  connect(ToolButton1, &QAction::triggered, this, [this] { ToolButton1Click(ToolButton1); });
  connect(ToolButton10, &QAction::triggered, this, [this] { ToolButton1Click(ToolButton10); });
  for (QAction* a : {ToolButton9, ToolButton2, ToolButton19})
    connect(a, &QAction::triggered, this, [this, a] { ToolButton9Click(a); });
  connect(ToolButton8, &QAction::triggered, this, &TfrmMain::ToolButton8Click);
  connect(ToolButton37, &QAction::triggered, this, &TfrmMain::ToolButton8Click);
  connect(ToolButton29, &QAction::triggered, this, &TfrmMain::ToolButton29Click);
  connect(ToolButton31, &QAction::triggered, this, &TfrmMain::ToolButton31Click);
  connect(ToolButton6, &QAction::triggered, this, &TfrmMain::ToolButton6Click);
  connect(ToolButton7, &QAction::triggered, this, &TfrmMain::ToolButton7Click);
  connect(ToolButton4, &QAction::triggered, this, &TfrmMain::ToolButton4Click);
  connect(ToolButton5, &QAction::triggered, this, &TfrmMain::ToolButton5Click);
  connect(ToolButton26, &QAction::triggered, this, &TfrmMain::ToolButton26Click);
  connect(ToolButton12, &QAction::triggered, this, &TfrmMain::ToolButton12Click);
  connect(ToolButton43, &QAction::triggered, this, &TfrmMain::ToolButton43Click);
  connect(ToolButton16, &QAction::triggered, this, &TfrmMain::ToolButton16Click);
  connect(ToolButton18, &QAction::triggered, this, &TfrmMain::ToolButton18Click);
  connect(ToolButton24, &QAction::triggered, this, &TfrmMain::ToolButton24Click);
  connect(Memo1, &TReadingMemo::mousePressed, this, &TfrmMain::Memo1MouseDown);
  connect(ToolButton33, &QAction::triggered, this, &TfrmMain::ToolButton33Click);
  connect(ToolButton34, &QAction::triggered, this, &TfrmMain::ToolButton34Click);
  connect(ToolButton35, &QAction::triggered, this, &TfrmMain::ToolButton35Click);
  connect(Refresh1, &QAction::triggered, this, &TfrmMain::Refresh1Click);
}

void TfrmMain::PlaceFromSettings() {
  // Whatever the record holds, the window comes up on a screen and fits it.
  ApplyStoredPlace(*this, {Settings.MainLeft, Settings.MainTop, Settings.MainWidth, Settings.MainHeight});

  // Lay the window out at its size now: a splitter shares out sizes that do not add up
  // to its own in proportion, so the page and the tree keep their stored sizes only
  // when the browser and the list are given exactly the rest.
  layout()->activate();
  if (QLayout* central = centralWidget()->layout()) central->activate();
  // When the window grows later, the browser and the list take the difference.
  Splitter2->setStretchFactor(0, 0);
  Splitter2->setStretchFactor(1, 1);
  const int pageHeight = std::max(Settings.PageHeight, 1);
  Splitter2->setSizes({pageHeight, std::max(Splitter2->height() - Splitter2->handleWidth() - pageHeight, 1)});
  const int treeWidth = std::max(Settings.TreeWidth, 1);
  Splitter1->setSizes({treeWidth, std::max(Splitter1->width() - Splitter1->handleWidth() - treeWidth, 1)});
  // Setting the page here is not a page change.
  PageControl1->setCurrentWidget(Settings.ActivePage != 0 ? TabSheet2 : TabSheet1);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

void TfrmMain::SetSpeechButtonsEnabled(bool enabled) {
  for (QAction* a : {ToolButton2, ToolButton5, ToolButton26, ToolButton9, ToolButton21, ToolButton22, ToolButton24,
                     ToolButton33, ToolButton34, ToolButton35, ToolButton40})
    a->setEnabled(enabled);
}

void TfrmMain::AddSpeechUnavailableEntry() {
  Memo1->appendPlainText(drilltexts::kSpeechUnavailable + QStringLiteral("\n") + drilltexts::kSpeechNeedsInstall);
}

void TfrmMain::SetLessonCaption(const QString& path) { setWindowTitle(QStringLiteral("Vantolo ") + path); }

void TfrmMain::SetResetCaption() { setWindowTitle(QStringLiteral("Vantolo ")); }

void TfrmMain::FormActivate() {
  // Keys typed in the drill must arrive as single characters.
  if (QInputMethod* im = QGuiApplication::inputMethod()) {
    im->commit();
    im->hide();
  }
}

void TfrmMain::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  QMainWindow::changeEvent(event);
}

void TfrmMain::FormCloseQuery() {
  const QPoint place = pos();
  Settings.MainLeft = place.x();
  Settings.MainTop = place.y();
  Settings.MainWidth = width();
  Settings.MainHeight = height();
  Settings.PageHeight = Splitter2->sizes().value(0, Settings.PageHeight);
  Settings.ActivePage = PageControl1->currentWidget() == TabSheet1 ? 0 : 1;
  Settings.TreeWidth = Splitter1->sizes().value(0, Settings.TreeWidth);
  Settings.ListWidth = Splitter1->sizes().value(1, Settings.ListWidth);
  Settings.NameColumnWidth = Browser->ColumnWidth(TFileListModel::NameColumn);
  Settings.SizeColumnWidth = Browser->ColumnWidth(TFileListModel::SizeColumn);
  Settings.DateColumnWidth = Browser->ColumnWidth(TFileListModel::DateColumn);

  Settings.ShowEnglish = ToolButton1->isChecked() ? 1 : 0;
  Settings.ShowJapanese = ToolButton10->isChecked() ? 1 : 0;
  Settings.ReadMode = ToolButton2->isChecked() ? 0 : (ToolButton9->isChecked() ? 1 : 2);
  Settings.ShuffleOrder = ToolButton3->isChecked() ? 1 : 0;
  Settings.ReadFirst = ToolButton21->isChecked() ? 1 : 0;

  QString error;
  if (!SaveSettings(&error))
    ShowMessage(MsgIcon::Error, QStringLiteral("設定ファイルを保存できませんでした。\r\n") + appdir::SettingsFile() +
                                    QStringLiteral("\r\n") + error);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // The close is always allowed.
  if (!closing_) {
    closing_ = true;
    FormCloseQuery();
  }
  event->accept();
}

void TfrmMain::ToolButton8Click() {
  SaveLesson();
  close();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  // A key event travels up the parents; preview it once.
  auto* key = static_cast<QKeyEvent*>(event);
  // The same event on its way up to a parent; a new event may reuse the address.
  if (key == lastPreviewedKey_ && lastPreviewedReceiver_ && widget != lastPreviewedReceiver_ &&
      widget->isAncestorOf(lastPreviewedReceiver_))
    return false;
  lastPreviewedKey_ = key;
  lastPreviewedReceiver_ = widget;
  if (FormKeyDown(key)) return true;
  return FormKeyPress(key);
}

bool TfrmMain::FormKeyDown(QKeyEvent* event) { return FDrill->FormKeyDown(event->key(), event->modifiers()); }

bool TfrmMain::FormKeyPress(QKeyEvent* event) {
  const std::optional<char> ch = KeyPressByte(event->key(), event->modifiers(), event->text());
  return ch && FDrill->FormKeyPress(*ch);
}

void TfrmMain::ResetDrill() { FDrill->ResetDrill(); }

void TfrmMain::LoadLesson(const QString& path) { FDrill->LoadLesson(path); }

void TfrmMain::SaveLesson() { FDrill->SaveLesson(); }

void TfrmMain::ToolButton1Click(QAction* sender) { FDrill->ToolButton1Click(sender == ToolButton1); }

void TfrmMain::ToolButton4Click() { FDrill->GiveHint(); }
void TfrmMain::ToolButton6Click() { FDrill->PreviousProblem(); }
void TfrmMain::ToolButton7Click() { FDrill->NextProblem(); }
void TfrmMain::ToolButton12Click() { FDrill->ToolButton12Click(); }

void TfrmMain::CreateSpeechEngine() {
  FSpeech = ::CreateSpeechEngine(this, *services_.SpeechFactory, *this);
}

void TfrmMain::ApplySpeechSettings() { ::ApplySpeechSettings(FSpeech.get()); }
template <typename Call>
void TfrmMain::GuardSpeech(Call call) {
  try {
    call();
  } catch (const ControlError& error) {
    ShowMessage(MsgIcon::Error, QString::fromLocal8Bit(error.what()));
  }
}

void TfrmMain::SpeakCurrent() {
  if (!FSpeech) {
    if (!ToolButton19->isChecked())
      ShowMessage(MsgIcon::Information, QStringLiteral("読み上げには「ＭＳエージェントのインストールが必要です。」"));
    return;
  }
  GuardSpeech([this] {
    FSpeech->StopSpeaking();
    if (PageControl1->currentWidget() != TabSheet1) {
      FSpeech->IsEnglish = true;
      FSpeech->SplitText(codepage::ToUnicode(FReadText));
      FSpeech->Speak();
      return;
    }
    if (ToolButton19->isChecked()) return;
    if (ToolButton2->isChecked() && !FDrill->FJapanese.isEmpty()) {
      FSpeech->IsEnglish = false;
      FSpeech->SplitText(FDrill->FJapanese);
    } else {
      FSpeech->IsEnglish = true;
      FSpeech->SplitText(codepage::ToUnicode(FDrill->FEnglish));
    }
    FSpeech->Speak();
  });
}

void TfrmMain::SpeakSample(bool AEnglish) {
  if (!FSpeech) return;
  GuardSpeech([this, AEnglish] {
    if (!FSpeech->Character) FSpeech->LoadCharacter(true);
    FSpeech->SplitText(AEnglish ? QStringLiteral("This is a pen.") : QStringLiteral("これはペンです。"));
    FSpeech->IsEnglish = AEnglish;
    FSpeech->Speak();
  });
}

void TfrmMain::SpeakProblemLine(QAction* button) {
  if (!FSpeech) return;
  // A finished sentence still waiting to be read is read first; the line queues behind it.
  FDrill->FlushReadAfter();
  GuardSpeech([this, button] {
    if (button == ToolButton5) {
      FSpeech->IsEnglish = false;
      FSpeech->SplitText(FDrill->FJapanese);
    } else {
      FSpeech->IsEnglish = true;
      FSpeech->SplitText(codepage::ToUnicode(FDrill->FEnglish));
    }
    FSpeech->Speak();
  });
}

void TfrmMain::ToolButton9Click(QAction* sender) {
  Settings.ReadMode = sender == ToolButton2 ? 0 : (sender == ToolButton9 ? 1 : 2);
  if (Settings.ReadMode == 2) {
    ToolButton21->setEnabled(false);
    ToolButton22->setEnabled(false);
    if (FSpeech) GuardSpeech([this] { FSpeech->ShowCharacter(false); });
  } else {
    // The character shows itself when it next speaks.
    ToolButton21->setEnabled(true);
    ToolButton22->setEnabled(true);
  }
}

void TfrmMain::ToolButton5Click() { SpeakProblemLine(ToolButton5); }
void TfrmMain::ToolButton26Click() { SpeakProblemLine(ToolButton26); }

void TfrmMain::PageControl1Change() {
  ResetDrill();
  if (FSpeech)
    GuardSpeech([this] { FSpeech->StopSpeaking(); });
  else
    AddSpeechUnavailableEntry();
}

void TfrmMain::ToolButton24Click() {
  if (!FSpeech) return;
  GuardSpeech([this] {
    if (ToolButton24->isChecked())
      FSpeech->PauseSpeaking();
    else
      FSpeech->ResumeSpeaking();
  });
}

void TfrmMain::ToolButton33Click() {
  ToolButton24->setChecked(false);
  ToolButton40->setChecked(false);
  FReadText = codepage::FromUnicodeLossy(caretreading::TrimBlanks(Memo1->CrLfText()));
  SpeakCurrent();
}

void TfrmMain::ToolButton34Click() {
  if (FSpeech) GuardSpeech([this] { FSpeech->StopSpeaking(); });
}

void TfrmMain::ToolButton35Click() {
  ToolButton24->setChecked(false);
  ToolButton40->setChecked(false);
  FReadText = codepage::FromUnicodeLossy(caretreading::TextFromCaret(Memo1->CrLfText(), Memo1->CrLfCaret()));
  SpeakCurrent();
}

void TfrmMain::Memo1MouseDown() {
  if (ToolButton40->isEnabled() && ToolButton40->isChecked()) SpeakWordAtCaret();
}

void TfrmMain::SpeakWordAtCaret() {
  const QString piece = caretreading::WordAtCaret(Memo1->CrLfText(), Memo1->CrLfCaret());
  FReadText = codepage::FromUnicodeLossy(piece);
  if (piece.size() > caretreading::kMaxWordPiece) {
    ShowMessage(MsgIcon::Error, QStringLiteral("指定した単語が長すぎます。"));
    return;
  }
  SpeakCurrent();
}

bool TfrmMain::LoadReadingText(const QString& path) {
  std::string text;
  const TReadingLoad result = ReadReadingText(path, text, *this);
  if (result == TReadingLoad::Unreadable) return false;
  // The text box keeps "\n" line breaks.
  Memo1->SetReadingText(codepage::ToUnicode(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  return result == TReadingLoad::Clean;
}

void TfrmMain::AddShellIcons() { ::AddShellIcons(ImageList2); }

void TfrmMain::BuildFolderTree() { Browser->BuildFolderTree(); }

void TfrmMain::TreeView1Change() {
  // Choosing a folder drops the lesson or reading text without writing it back.
  ResetDrill();
}

void TfrmMain::Refresh1Click() { BuildFolderTree(); }

void TfrmMain::ListView1MouseDown(Qt::MouseButton) { OpenSelectedFile(); }

void TfrmMain::ListView1KeyPress() { OpenSelectedFile(); }

void TfrmMain::OpenSelectedFile() {
  const std::vector<int> selected = Browser->SelectedRows();
  if (selected.empty()) return;
  const QString caption = Browser->ListModel()->CellText(selected.front(), TFileListModel::NameColumn);
  if (PageControl1->currentWidget() == TabSheet1) {
    SaveLesson();
    ResetDrill();
    const QString path = Browser->ItemFilePath(caption);
    if (Browser->SelectedNode() && IsTextFileName(path)) {
      LoadLesson(path);
      PageControl1->setFocus();
    }
    return;
  }
  ResetDrill();
  const QString path = Browser->ItemFilePath(caption);
  if (FSpeech) GuardSpeech([this] { FSpeech->StopSpeaking(); });
  Memo1->clear();
  if (LoadReadingText(path) && FSpeech) {
    for (QAction* a : {ToolButton24, ToolButton34, ToolButton33, ToolButton35, ToolButton40}) a->setEnabled(true);
  } else {
    for (QAction* a : {ToolButton33, ToolButton35, ToolButton40}) a->setEnabled(false);
  }
  SetLessonCaption(path);
  Memo1->setFocus();
}

void TfrmMain::ToolButton16Click() {}
void TfrmMain::ToolButton18Click() {}
void TfrmMain::ToolButton29Click() {}
void TfrmMain::ToolButton31Click() {}
void TfrmMain::ToolButton43Click() {}
