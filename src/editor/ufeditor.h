#pragma once
// The lesson editor: a modeless window with the library browser on its left, the
// check column and the text box, a tool bar, a main menu and a status bar of four panels.

#include <QMainWindow>
#include <QString>
#include <array>

#include "editor/editorhost.h"

class IFileDialogs;
class IInputBox;
class IScreens;
class IMessenger;
class IQuestioner;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class TCheckColumn;
class TEditorText;
class TLibraryBrowser;
class TSettings;

// The dialogs the editor asks through; all required.
struct TEditorServices {
  IMessenger* Messenger = nullptr;
  IQuestioner* Questioner = nullptr;    // the Yes/No/Cancel save prompt
  IInputBox* InputBox = nullptr;        // the new-folder box
  IFileDialogs* FileDialogs = nullptr;  // open and save
  const IScreens* Screens = nullptr;    // where the stored place lands
  TSettings* Settings = nullptr;        // the window's stored place
  bool Complete() const { return Messenger && Questioner && InputBox && FileDialogs && Screens && Settings; }
};

class TfrmEditor : public QMainWindow {
  Q_OBJECT

 public:
  // A window of host.OwnerWindow(), which it goes with; it deletes itself when closed.
  TfrmEditor(const TEditorServices& services, IEditorHost& host);
  ~TfrmEditor() override;

 protected:
  // Closes only after the save prompt agreed; records the bounds then.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Controls, by their designer names (their object names too).
  QToolBar* ToolBar1 = nullptr;
  TLibraryBrowser* Panel1 = nullptr;  // folder tree above the file list
  QSplitter* Splitter2 = nullptr;
  TCheckColumn* RichEdit2 = nullptr;
  TEditorText* RichEdit1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  std::array<QLabel*, 4> StatusPanels{};

  // Commands.
  QAction* F1 = nullptr;  // フォルダの新規作成
  QAction* New = nullptr;
  QAction* Open = nullptr;
  QAction* Save = nullptr;
  QAction* SaveAs = nullptr;
  QAction* Exit1 = nullptr;
  QAction* EditUndo1 = nullptr;
  QAction* EditCut1 = nullptr;
  QAction* EditCopy1 = nullptr;
  QAction* EditPaste1 = nullptr;
  QAction* EditDelete1 = nullptr;
  QAction* EditSelectAll1 = nullptr;
  QAction* CheckFrmt1 = nullptr;
  QAction* CheckDel1 = nullptr;
  QAction* DispFrmt1 = nullptr;
  QAction* ToolButton13 = nullptr;  // 書式チェック
  QAction* ToolButton14 = nullptr;  // 書式例の表示

  // State.
  QString FFileName;      // the edited file; empty before the first and after a failed Open
  bool FUntitled = true;  // no file yet: the prompt says 無題 and Save asks for a name
  bool FCheckRun = false;  // the marks shown are the text's; a load drops them
  QString FAppDir;  // the data folder, ending with "/"

  bool Modified() const;

  // File handling.
  void UpdateCaption();
  // True when the caller may go on: the text was saved, or may be dropped.
  bool QuerySave();
  // False when the file is missing or cannot be read; the text then stays as it was.
  bool LoadFile(const QString& path);
  bool SaveCurrent();
  // Writes the text to path through the atomic replace. False, with the reason shown and
  // the text still modified, when a character cannot be held by code page 932 or the
  // write fails.
  bool WriteFile(const QString& path);
  bool SaveFileAs();
  void CreateNewFolder();
  void SetImeColors();
  void NewExecute();
  void OpenExecute();
  void EditDelete1Execute();
  void ListView1MouseDown();
  // True when the window may close; records its bounds then.
  bool FormCloseQuery();

  // Format check.
  void CheckFrmt1Click();
  void CheckDel1Click();
  void DispFrmt1Click();
  void CheckFormat();

  // Status bar and check column.
  void ShowCaretPos();
  void ShowModified(bool modified);
  void RichEdit1KeyDown();  // the Insert key
  void RichEdit1Change();
  // Scrolls the check column so that its first visible line is the text box's.
  void AlignCheckColumn();
  int FirstVisibleLine() const;
  int CheckColumnFirstVisibleLine() const;

  void CreateActions();
  bool TextBoxHasFocus() const;
  void CreateMenus();
  void CreateControls();
  void PlaceFromSettings();
  void ResetText(const QString& text);
  bool NewFileWouldReplace() const;

  TEditorServices services_;
  TSettings& settings_;
  IEditorHost& host_;
  bool newFilePending_ = false;  // named "新規.txt" by New and not yet written
};
