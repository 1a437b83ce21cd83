#include "main/ufmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

#include "browser/librarybrowser.h"
#include "help/ufversion.h"
#include "main/helphostadapter.h"
#include "main/editorhostadapter.h"
#include "main/toolicons.h"
#include "drill/drill.h"
#include "drill/drillview.h"
#include "history/historystore.h"
#include "main/maindrillhost.h"
#include "main/mainhistory.h"
#include "main/mainreview.h"
#include "main/spokenwordadapter.h"
#include "main/maintools.h"
#include "main/mergehostadapter.h"
#include "main/optionshostadapter.h"
#include "options/ufsetoption.h"
#include "reading/caretreading.h"
#include "reading/readingmemo.h"
#include "reading/readingtext.h"
#include "shared/appdir.h"
#include "shared/dialogs.h"
#include "shared/codepage.h"
#include "shared/displaytext.h"
#include "shared/fsname.h"
#include "shared/settings.h"
#include "shared/textrules.h"
#include "speech/speechrequests.h"
#include "speech/uuagentclass.h"

namespace {

const TMainServices& Complete(const TMainServices& services) {
  if (!services.Complete()) throw std::invalid_argument("TfrmMain: a service is missing");
  return services;
}

}  // namespace

TfrmMain::TfrmMain(const TMainServices& services, QWidget* parent, TStartup startup)
    : QMainWindow(parent), services_(Complete(services)), settings_(*services_.Settings) {
  drillHost_ = std::make_unique<TMainDrillHost>(*this);
  helpHost_ = std::make_unique<THelpHostAdapter>(*this, *services_.HelpViewer);
  FDrill = std::make_unique<TDrill>(*drillHost_, *services_.Messenger, WavePlayer(), settings_);
  FHistory = std::make_unique<TMainHistory>(*this, *FDrill, *services_.Messenger, *services_.FileDialogs,
                                            *services_.StatisticsWindows);
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Vantolo"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(515, 330);
  setFont(GothicPixelFont(19, true));

  // The settings come before every control that is made from them.
  LoadStoredSettings();
  deferReadingText_ = startup == TStartup::WindowFirst;
  CreateControls();
  FReview = std::make_unique<TMainReview>(*this, *services_.Messenger, FHistory->Store());
  SetToggleButtonsFromSettings();
  PlaceFromSettings();
  RewriteFontName(settings_);
  KeepKeysOutOfInputMethods();
  qApp->installEventFilter(this);
  if (startup == TStartup::AllAtOnce) EnsureStarted();
}

void TfrmMain::LoadStoredSettings() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  LoadSettings(settings_, *services_.Messenger, screen ? screen->size() : QSize(1024, 768));
}

void TfrmMain::SetToggleButtonsFromSettings() {
  ToolButton1->setChecked(settings_.ShowEnglish() != 0);
  ToolButton4->setEnabled(!ToolButton1->isChecked());
  ToolButton10->setChecked(settings_.ShowJapanese() != 0);
  (settings_.ReadFirst() ? ToolButton21 : ToolButton22)->setChecked(true);
  ToolButton3->setChecked(settings_.ShuffleOrder() != 0);
}

void TfrmMain::KeepKeysOutOfInputMethods() {
  // No control of this window takes text: keys reach the judge as single characters
  // whichever control has the focus, never as input-method compositions.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TfrmMain::EnsureStarted() {
  if (started_) return;
  started_ = true;
  CreateReadingText();
  CreateSpeechEngine();
  FSpokenWord = std::make_unique<TSpokenWordAdapter>(*this);
  SetReadModeButtons();
  AddShellIcons();
  BuildFolderTree();
}

void TfrmMain::FitFrameToStoredSize() {
  if (!frameFitPending_) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame.isNull()) return;  // not known yet, or no frame at all
  frameFitPending_ = false;
  if (size() != appliedClient_) return;  // the learner has resized it already
  setMinimumSize((QSize(515, 330) - frame).expandedTo(QSize(1, 1)));
  resize((appliedClient_ - frame).expandedTo(minimumSize()));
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

void TfrmMain::SetLessonCaption(const QString& path) { setWindowTitle(QStringLiteral("Vantolo ") + displaytext::Elide(fsname::Display(path), displaytext::TCut::Middle));
}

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

void TfrmMain::FormCloseQuery(bool report) {
  const QPoint place = pos();
  settings_.SetMainLeft(place.x());
  settings_.SetMainTop(place.y());
  // The record holds the frame, as the window manager draws it.
  settings_.SetMainWidth(frameGeometry().width());
  settings_.SetMainHeight(frameGeometry().height());
  settings_.SetPageHeight(Splitter2->sizes().value(0, settings_.PageHeight()));
  settings_.SetActivePage(PageControl1->currentWidget() == TabSheet1 ? TPage::Write : TPage::ListenRead);
  settings_.SetTreeWidth(Splitter1->sizes().value(0, settings_.TreeWidth()));
  settings_.SetListWidth(Splitter1->sizes().value(1, settings_.ListWidth()));
  settings_.SetNameColumnWidth(Browser->ColumnWidth(TFileListModel::NameColumn));
  settings_.SetSizeColumnWidth(Browser->ColumnWidth(TFileListModel::SizeColumn));
  settings_.SetDateColumnWidth(Browser->ColumnWidth(TFileListModel::DateColumn));

  settings_.SetShowEnglish(ToolButton1->isChecked() ? 1 : 0);
  settings_.SetShowJapanese(ToolButton10->isChecked() ? 1 : 0);
  settings_.SetReadMode(ToolButton2->isChecked()   ? TReadMode::Japanese
                        : ToolButton9->isChecked() ? TReadMode::English
                                                   : TReadMode::None);
  settings_.SetShuffleOrder(ToolButton3->isChecked() ? 1 : 0);
  settings_.SetReadFirst(ToolButton21->isChecked() ? 1 : 0);

  QString error;
  if (!SaveSettings(settings_, &error) && report)
    ShowMessage(MsgIcon::Error, QStringLiteral("設定ファイルを保存できませんでした。\r\n") + appdir::SettingsFile() +
                                    QStringLiteral("\r\n") + error);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    // However the window is closed, the practice figures are written back first; when
    // that fails the learner decides whether they may be lost.
    if (const std::optional<QString> failure = FDrill->WriteBack();
        failure && !services_.Questioner->AskYesNo(MsgIcon::Warning, *failure + drilltexts::kCloseAnyway)) {
      event->ignore();
      return;
    }
    closing_ = true;
    FormCloseQuery();
  }
  event->accept();
}

void TfrmMain::SaveForEnd() {
  if (closing_) return;
  closing_ = true;
  // A lesson that cannot be written back is lost either way: there is no one to ask.
  (void)FDrill->WriteBack();
  FormCloseQuery(false);
  FHistory->Store().Flush();
}

void TfrmMain::ToolButton8Click() { close(); }

namespace {

// The tab widget's own keys for the next and previous page.

bool IsPageSwitchKey(const QKeyEvent& key) {
  if (!(key.modifiers() & Qt::ControlModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The rest of the start follows the window's first picture.
  if (!started_ && !startQueued_ && event->type() == QEvent::Paint) {
    if (auto* painted = qobject_cast<QWidget*>(watched); painted && painted->window() == this) {
      startQueued_ = true;
      QTimer::singleShot(0, this, &TfrmMain::EnsureStarted);
    }
  }
  if (!frameFitQueued_ && event->type() == QEvent::Paint) {
    if (auto* painted = qobject_cast<QWidget*>(watched); painted && painted->window() == this) {
      frameFitQueued_ = true;
      // The window manager tells the frame's extents a moment after mapping the window.
      for (int ms : {0, 200, 1000}) QTimer::singleShot(ms, this, &TfrmMain::FitFrameToStoredSize);
    }
  }
  // Pages change by a click on their tab only.
  if (event->type() == QEvent::Wheel && watched == PageControl1->tabBar()) return true;
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys are previewed only while this window is the one the learner works in: a box
  // or dialog over it keeps its own keys.
  if (!widget || widget->window() != this || QApplication::activeWindow() != this) return false;
  // A key that comes before the start is complete waits for it.
  EnsureStarted();
  // A key event travels up the parents; preview it once.
  auto* key = static_cast<QKeyEvent*>(event);
  // The same event on its way up to a parent; a new event may reuse the address.
  if (key == lastPreviewedKey_ && lastPreviewedReceiver_ && widget != lastPreviewedReceiver_ &&
      widget->isAncestorOf(lastPreviewedReceiver_))
    return false;
  lastPreviewedKey_ = key;
  lastPreviewedReceiver_ = widget;
  if (IsPageSwitchKey(*key)) return true;
  if (FormKeyDown(key)) return true;
  return FormKeyPress(key);
}

bool TfrmMain::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_F9) ToolButton44Click();
  if (event->key() == Qt::Key_F6 && ToolButton45->isVisible()) ToolButton45Click();
  return FDrill->HandleKey(event->key(), event->modifiers());
}

bool TfrmMain::FormKeyPress(QKeyEvent* event) {
  const std::optional<char> ch = KeyPressByte(event->key(), event->modifiers(), event->text());
  return ch && FDrill->TypeCharacter(*ch);
}

bool TfrmMain::EnglishShown() const { return ToolButton1->isChecked(); }
bool TfrmMain::JapaneseShown() const { return ToolButton10->isChecked(); }
bool TfrmMain::ShuffleOrder() const { return ToolButton3->isChecked(); }
bool TfrmMain::ReadBeforeTyping() const { return ToolButton21->isChecked(); }
bool TfrmMain::ReadAfterTyping() const { return ToolButton22->isEnabled() && ToolButton22->isChecked(); }
bool TfrmMain::HintOffered() const { return ToolButton4->isEnabled(); }
void TfrmMain::OfferHint(bool offered) { ToolButton4->setEnabled(offered); }

void TfrmMain::SetStatusText(int panel, const QString& text) { (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(text); }

void TfrmMain::ClearReading() {
  if (Memo1) Memo1->clear();  // not made yet: nothing to clear
  FReadText.clear();
}

bool TfrmMain::ListenReadPageShown() const { return PageControl1->currentWidget() == TabSheet2; }


void TfrmMain::DrillGathered(TLesson lesson, const QString& caption) {
  // Leaving the other page writes nothing back that could be lost, and leaving a
  // lesson writes it back first.
  if (PageControl1->currentWidget() != TabSheet1) PageControl1->setCurrentWidget(TabSheet1);
  SaveLesson();
  ResetDrill();
  FDrill->LoadGathered(std::move(lesson), caption);
  PaintBox1->setFocus();
}

void TfrmMain::ShowReviewButton(bool shown) { ToolButton45->setVisible(shown); }

QToolButton* TfrmMain::ReviewButton() const {
  return qobject_cast<QToolButton*>(ToolBar2->widgetForAction(ToolButton45));
}

void TfrmMain::ResetDrill() { FDrill->ResetDrill(); }

void TfrmMain::LoadLesson(const QString& path) { FDrill->LoadLesson(path); }

void TfrmMain::SaveLesson() { FDrill->SaveLesson(); }

void TfrmMain::ToolButton1Click(QAction* sender) { FDrill->ShownChanged(sender == ToolButton1); }

void TfrmMain::ToolButton4Click() { FDrill->GiveHint(); }

void TfrmMain::ToolButton6Click() { FDrill->PreviousProblem(); }

void TfrmMain::ToolButton7Click() { FDrill->NextProblem(); }

void TfrmMain::ToolButton12Click() { FDrill->ToggleCheck(); }

void TfrmMain::ShowOptions() {
  TOptionsHostAdapter host(*this);
  ::ShowOptions(host, *services_.Messenger, *services_.FileDialogs, settings_);
}

void TfrmMain::ToolButton16Click() { ShowOptions(); }

void TfrmMain::ToolButton18Click() {
  if (!editorHost_) editorHost_ = std::make_unique<TEditorHostAdapter>(*this, services_);
  editorHost_->ShowEditor();
}

void TfrmMain::ToolButton29Click() { helpHost_->Help.ShowHelp(); }

void TfrmMain::ToolButton31Click() { ShowAbout(); }

void TfrmMain::ToolButton43Click() { ShowMergeWindow(*this, services_); }

void TfrmMain::ToolButton44Click() { FHistory->ShowStatistics(); }

void TfrmMain::ToolButton45Click() { FReview->Start(); }
