#pragma once
// The main window: the two drill pages above the library browser, the tool bars
// and the status bar. It holds the widgets, forwards their events to the logic and
// draws its state.

#include <QMainWindow>
#include <QStackedWidget>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "lesson/lesson.h"
#include "main/maintools.h"
#include "main/services.h"
#include "platform/shellicons/shellicons.h"
#include "reading/readingmemo.h"
#include "shared/messages.h"
#include "speech/speechrequests.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QListView;
class QMenu;
class QToolButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class ISpeechControlFactory;
class IWavePlayer;
class TAgentClass;
class TDrill;
class TDrillView;
class TEditorHostAdapter;
class TLibraryBrowser;
class TMainDrillHost;
class THelpHostAdapter;
class TMainHistory;
class TMainReview;
class TSettings;
class TSpokenWordAdapter;

class TfrmMain : public QMainWindow, public IMessenger {
  Q_OBJECT

 public:
  // Every service must be set (the program entry builds them once; tests hand fakes).
  // AllAtOnce: the window is complete when the constructor returns. WindowFirst: the
  // speech engine, the shell icons and the folder tree come right after the first
  // paint, so the window shows sooner; anything that needs them before that waits
  // for them (EnsureStarted).
  enum class TStartup { AllAtOnce, WindowFirst };
  explicit TfrmMain(const TMainServices& services, QWidget* parent = nullptr, TStartup startup = TStartup::AllAtOnce);

  ~TfrmMain() override;
  // The start is complete: speech, read-mode buttons, icons and the folder tree.
  bool Started() const { return started_; }

  // The speech tool buttons, every one enabled or disabled.
  void SetSpeechButtonsEnabled(bool enabled);

  // The end of the session (an end signal, the session manager, the display gone):
  // what closing the window saves — the lesson written back, "Vanto.dat", the history
  // flushed — without a question or a box, since nobody may be there to answer. Does
  // nothing once the window has closed or saved for the end.
  void SaveForEnd();

  // IMessenger: modal message boxes of the main window.
  void ShowMessage(MsgIcon icon, const QString& text) override;

  // What its host adapters ask of the window.

  // The Write drill's state: the loaded lesson, the current problem and its figures.
  const TDrill& Drill() const { return *FDrill; }
  // The drill area.
  TDrillView& DrillView() const { return *PaintBox1; }
  // The Listen & Read text; null until it is made (EnsureStarted).
  TReadingMemo* ReadingMemo() const { return Memo1; }
  bool ListenReadPageShown() const;
  // The practice history, the daily review and the word being heard (null until the
  // start is complete).
  TMainHistory& History() const { return *FHistory; }
  TMainReview& Review() const { return *FReview; }
  TSpokenWordAdapter* SpokenWord() const { return FSpokenWord.get(); }
  // The data folder, ending with "/", and the small pictures of every library browser.
  const QString& DataFolder() const { return FAppDir; }
  const TImageList& BrowserImages() const { return ImageList2; }

  // The drill's questions: what is shown, the order, when the sentence is read and the hint.
  bool EnglishShown() const;
  bool JapaneseShown() const;
  bool ShuffleOrder() const;
  bool ReadBeforeTyping() const;
  // Reading after typing is chosen and a read mode is on.
  bool ReadAfterTyping() const;
  bool HintOffered() const;
  void OfferHint(bool offered);
  void SetStatusText(int panel, const QString& text);
  // Empties the Listen & Read text and what was last read from it.
  void ClearReading();
  // What the Listen & Read page last handed to speech (code page 932).
  const std::string& LastReadText() const { return FReadText; }

  // The lesson of the Write page: a file opened, written back, left.
  void LoadLesson(const QString& path);
  void SaveLesson();
  void ResetDrill();
  // Drills problems gathered from several lesson files on the Write page, the lesson
  // shown before written back.
  void DrillGathered(TLesson lesson, const QString& caption);

  // Speech.
  // The speech engine wrapper; null when speech is unavailable.
  TAgentClass* Speech() const { return FSpeech.get(); }
  bool SpeechAvailable() const { return FSpeech != nullptr; }
  // Makes the wrapper anew (from the settings); FreeSpeechEngine: speech is off.
  void CreateSpeechEngine();
  void FreeSpeechEngine();
  void ApplySpeechSettings();
  void SpeakCurrent();
  void SpeakSample(bool AEnglish);
  void SpeakJapaneseLine();
  void SpeakEnglishLine();

  // The file list: its view style from the settings; the folder it shows ("" when
  // none) and that folder scanned again.
  void ApplyFileListStyle();
  QString ShownFolder() const;
  void RescanShownFolder();

  // The "今日の復習" button, shown or hidden; its drop-down button for the review's menu.
  void ShowReviewButton(bool shown);
  QToolButton* ReviewButton() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Completes the start: speech, read-mode buttons, icons and the folder tree. Runs once.
  void EnsureStarted();

  // Controls, by their designer names.
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  TDrillView* PaintBox1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  TReadingMemo* Memo1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QSplitter* Splitter1 = nullptr;      // the library browser itself (tree, splitter, list)
  TLibraryBrowser* Browser = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QStackedWidget* ListView1 = nullptr;  // the file list: icon views and details view of one model
  QMenu* PopupMenu2 = nullptr;
  QAction* Refresh1 = nullptr;
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;

  // Tool buttons of the Write page.
  QAction* ToolButton1 = nullptr;   // 英文表示
  QAction* ToolButton10 = nullptr;  // 和文表示
  QAction* ToolButton9 = nullptr;   // 英文読み上げ
  QAction* ToolButton2 = nullptr;   // 和文読み上げ
  QAction* ToolButton19 = nullptr;  // 読まない
  QAction* ToolButton21 = nullptr;  // 先に読む
  QAction* ToolButton22 = nullptr;  // 後で読む
  QAction* ToolButton8 = nullptr;   // 終了
  QAction* ToolButton29 = nullptr;  // ヘルプ
  QAction* ToolButton31 = nullptr;  // バージョン情報
  QAction* ToolButton6 = nullptr;   // ← 戻る
  QAction* ToolButton7 = nullptr;   // 進む →
  QAction* ToolButton3 = nullptr;   // 入れ替え
  QAction* ToolButton4 = nullptr;   // ヒント表示 F2
  QAction* ToolButton5 = nullptr;   // 和文読み上げ F3
  QAction* ToolButton26 = nullptr;  // 英文読み上げ F4
  QAction* ToolButton12 = nullptr;  // チェック F5
  QAction* ToolButton43 = nullptr;  // チェックマージ
  QAction* ToolButton16 = nullptr;  // 設定
  QAction* ToolButton18 = nullptr;  // エディタ
  QAction* ToolButton45 = nullptr;  // 今日の復習 F6
  QAction* ToolButton44 = nullptr;  // 学習記録 F9
  // Tool buttons of the Listen & Read page.
  QAction* ToolButton24 = nullptr;  // 一時停止・再開
  QAction* ToolButton34 = nullptr;  // 停止
  QAction* ToolButton33 = nullptr;  // 読み上げ
  QAction* ToolButton35 = nullptr;  // キャレット位置から読む
  QAction* ToolButton40 = nullptr;  // キャレット位置の単語読み上げ
  QAction* ToolButton37 = nullptr;  // 終了

  // The tool-button table sets the members above and calls the handlers below.
  friend std::span<const TToolDef> MainToolTable();

  // The small pictures of every window's library browser.
  TImageList ImageList2 = CreateBrowserImageList();
  // The data folder, ending with "/".
  QString FAppDir;

  // The speech engine wrapper; null when speech is unavailable.
  std::unique_ptr<TAgentClass> FSpeech;

  // The text last handed to speech from the Listen & Read page (code page 932).
  std::string FReadText;

  // The player of the drill's sound cues.
  IWavePlayer& WavePlayer();

  // The Write drill.
  std::unique_ptr<TDrill> FDrill;
  // The practice history and its statistics window.
  std::unique_ptr<TMainHistory> FHistory;
  // The daily review, built from the history.
  std::unique_ptr<TMainReview> FReview;
  // The word being heard, lit up in the drill area and the memo.
  std::unique_ptr<TSpokenWordAdapter> FSpokenWord;

  // Window caption rules.
  void SetLessonCaption(const QString& path);  // "Vantolo " + path
  void SetResetCaption();                      // "Vantolo "

  // Life cycle.
  void FormActivate();
  // report: a settings file that cannot be written is said in a box.
  void FormCloseQuery(bool report = true);
  void ToolButton8Click();

  // Keys: the form sees every key before the focused control. Both return true when
  // the key is consumed.
  bool FormKeyDown(QKeyEvent* event);
  bool FormKeyPress(QKeyEvent* event);

  // Drill.
  void ToolButton1Click(QAction* sender);
  void ToolButton4Click();
  void ToolButton6Click();
  void ToolButton7Click();
  void ToolButton12Click();

  // Speech requests.
  void SpeakProblemLine(QAction* button);
  void ToolButton9Click(QAction* sender);
  void ToolButton5Click();
  void ToolButton26Click();

  // Listen & Read.
  void PageControl1Change();
  void ToolButton24Click();
  void ToolButton33Click();
  void ToolButton34Click();
  void ToolButton35Click();
  void Memo1MouseDown();
  void SpeakWordAtCaret();
  // Loads a reading text into Memo1; true when it holds no double-byte character.
  bool LoadReadingText(const QString& path);

  // Library browser.
  void AddShellIcons();
  void BuildFolderTree();
  // The tree's delayed change report, before the browser rescans the selected folder.
  void TreeView1Change();
  void Refresh1Click();
  void ListView1MouseDown(Qt::MouseButton button);
  void ListView1KeyPress();
  void OpenSelectedFile();

  // Other windows.
  // Runs the options dialog and applies what it changed.
  void ShowOptions();
  void ToolButton16Click();
  void ToolButton18Click();
  void ToolButton29Click();
  void ToolButton31Click();
  void ToolButton43Click();
  void ToolButton44Click();  // the statistics window
  void ToolButton45Click();  // today's review

  // The settings record from "Vanto.dat", or its defaults for the primary screen.
  void LoadStoredSettings();
  // "英文表示", "和文表示", reading before or after typing and "入れ替え" as stored.
  void SetToggleButtonsFromSettings();
  void KeepKeysOutOfInputMethods();
  void CreateControls();
  void CreateReadingText();
  // The read-mode buttons from the settings, or no speech at all.
  void SetReadModeButtons();
  void CreateToolButtons();
  // Decides what a read request speaks and carries it out on the speech engine wrapper.
  void CarryOut(TSpeechRequest request);
  void PlaceFromSettings();
  void AddSpeechUnavailableEntry();
  // The buttons that work only with speech, listed once.
  static std::span<QAction* TfrmMain::* const> SpeechButtons();
  // Runs a call into the speech wrapper; an error of the speech controls is reported
  // in an error box instead of ending the program.
  void GuardSpeech(const std::function<void()>& call);

  TMainServices services_;
  TSettings& settings_;
  std::unique_ptr<TMainDrillHost> drillHost_;
  std::unique_ptr<THelpHostAdapter> helpHost_;
  std::unique_ptr<TEditorHostAdapter> editorHost_;  // the lesson editor, once opened
  QActionGroup* readModeGroup_ = nullptr;
  QActionGroup* readTimingGroup_ = nullptr;
  const QKeyEvent* lastPreviewedKey_ = nullptr;
  QPointer<QWidget> lastPreviewedReceiver_;
  bool closing_ = false;
  bool started_ = false;
  bool deferReadingText_ = false;  // Memo1 is made by EnsureStarted
  // The stored size is the frame's: the client area gets it less the window manager's
  // frame, once the frame is known (after the window is mapped).
  void FitFrameToStoredSize();
  bool frameFitPending_ = false;
  bool frameFitQueued_ = false;
  QSize appliedClient_;
  bool startQueued_ = false;
};
