// The editor's file commands: new, open, load, save, save as, the save prompt and new folders.
#include <QDir>
#include <QFileInfo>

#include "browser/librarybrowser.h"
#include "editor/editortext.h"
#include "editor/editorwidgets.h"
#include "editor/ufeditor.h"
#include "shared/atomicfile.h"
#include "shared/dialogs.h"
#include "shared/messages.h"
#include "shared/textrules.h"

namespace {

const QString kTextFilter = QStringLiteral("テキストファイル(*.txt)|*.txt");

}  // namespace

void TfrmEditor::ResetText(const QString& text) {
  // Painting stays off while the text is swapped. The flag and undo history are cleared so that
  // the replaced text cannot come back by undo and the new one does not count as a change.
  RichEdit1->setUpdatesEnabled(false);
  // The check column loses its marks before the new lines come.
  RichEdit2->SetLineCount(0);
  RichEdit1->setPlainText(text);
  RichEdit1->clearUndoRedoStacks();
  RichEdit1->setModified(false);
  RichEdit1->setUpdatesEnabled(true);
}

// True means the caller may drop the text. Yes counts only if the save went through: a cancelled
// file dialog or a failed write returns false, and the caller stops.
bool TfrmEditor::QuerySave() {
  if (!Modified()) return true;
  switch (services_.Questioner->AskYesNoCancel(MsgIcon::Warning, editortext::QuerySaveText(FUntitled, FFileName))) {
    case TAnswer::Yes: return SaveCurrent();
    case TAnswer::No: return true;
    case TAnswer::Cancel: break;
  }
  return false;
}

void TfrmEditor::NewExecute() {
  if (!QuerySave()) return;
  FUntitled = false;
  FFileName = FAppDir + QStringLiteral("新規.txt");
  ResetText(QString());
  // Nothing is written yet, so a file of this name may already exist. The flag makes the first
  // save ask before replacing it.
  newFilePending_ = true;
  RichEdit1->setFocus();
  ShowModified(Modified());
  UpdateCaption();
}

void TfrmEditor::OpenExecute() {
  if (!QuerySave()) return;
  TFileDialogRequest request;
  request.Folder = FAppDir;
  request.Filter = kTextFilter;
  request.DefaultSuffix = QStringLiteral("txt");
  const std::optional<QString> path = services_.FileDialogs->OpenFile(request);
  if (!path) return;
  // With an empty name, SaveCurrent() goes to SaveFileAs() instead of writing over the unreadable
  // file.
  if (!LoadFile(*path) && QFileInfo::exists(*path)) {
    // The file is there but could not be read: the text keeps no file name.
    FFileName.clear();
    UpdateCaption();
  }
}

// The checks and the read come before any member changes, so a failed load leaves text, name and
// flags as they were. Callers must run QuerySave() first, as nothing here asks about unsaved
// changes.
bool TfrmEditor::LoadFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) {
    services_.Messenger->ShowMessage(MsgIcon::Error, path + QStringLiteral(" がありません。"));
    return false;
  }
  std::string bytes;
  QString reason;
  if (!textrules::ReadFileBytes(path, bytes, &reason)) {
    services_.Messenger->ShowMessage(MsgIcon::Error, QStringLiteral("ファイルオープンエラー\r\n") + reason);
    return false;
  }
  FCheckRun = false;
  FFileName = path;
  ResetText(editortext::FromFileBytes(bytes));
  newFilePending_ = false;
  FUntitled = false;
  UpdateCaption();
  ShowModified(Modified());
  RichEdit1->setFocus();
  return true;
}

void TfrmEditor::ListView1MouseDown() {
  if (!Panel1->SelectedNode()) return;
  const QString caption = Panel1->SelectedItemCaption();
  if (caption.isEmpty()) return;
  // Taken before the prompt, so the file picked by the click is the one loaded.
  const QString path = Panel1->ItemFilePath(caption);
  // Unsaved changes are never dropped without asking.
  if (!QuerySave()) return;
  LoadFile(path);
}

// True only between New and the next successful load or write. A loaded file replaces itself on
// saving without a question.
bool TfrmEditor::NewFileWouldReplace() const { return newFilePending_ && QFileInfo::exists(FFileName); }

bool TfrmEditor::SaveCurrent() {
  if (FUntitled || FFileName.isEmpty()) return SaveFileAs();
  // Refusing the replacement does not give up the save: it leads to the dialog, where another name
  // can be chosen.
  if (NewFileWouldReplace() &&
      !services_.Questioner->AskYesNo(MsgIcon::Warning,
                                      FFileName + QStringLiteral(" はすでにあります。\r\n置き換えますか?")))
    return SaveFileAs();
  return WriteFile(FFileName);
}

bool TfrmEditor::SaveFileAs() {
  TFileDialogRequest request;
  request.Folder = FAppDir;
  request.FileName = FUntitled ? QStringLiteral("無題.txt") : QFileInfo(FFileName).fileName();
  request.Filter = kTextFilter;
  request.DefaultSuffix = QStringLiteral("txt");
  const std::optional<QString> path = services_.FileDialogs->SaveFile(request);
  if (!path) return false;
  // WriteFile() takes over the new name only on success, so after a failure the text still belongs
  // to its former file.
  if (!WriteFile(*path)) return false;
  FUntitled = false;
  return true;
}

bool TfrmEditor::WriteFile(const QString& path) {
  const QString text = RichEdit1->toPlainText();
  editortext::TTextPlace bad;
  // The whole text is converted before the disk is touched. One character that cannot be encoded
  // stops the save with the existing file unchanged, and bad tells the message where it is.
  const std::optional<std::string> bytes = editortext::ToFileBytes(text, &bad);
  if (!bytes) {
    services_.Messenger->ShowMessage(MsgIcon::Error, editortext::UnencodableText(path, bad));
    return false;
  }
  QString reason;
  if (!atomicfile::Replace(path, *bytes, &reason)) {
    services_.Messenger->ShowMessage(MsgIcon::Error, editortext::WriteFailedText(path, reason));
    return false;
  }
  // Reached only once the file is in place; until then the text stays marked as modified.
  RichEdit1->setModified(false);
  ShowModified(Modified());
  FFileName = path;
  newFilePending_ = false;
  UpdateCaption();
  return true;
}

void TfrmEditor::CreateNewFolder() {
  const std::optional<QString> name = services_.InputBox->InputBox(
      QStringLiteral("フォルダの作成"), QStringLiteral("作成するフォルダ名を入力してください。"), QString());
  if (!name || name->isEmpty()) return;
  // One folder in the data folder itself, nothing below or beside it.
  if (!editortext::IsSingleFolderName(*name) || !QDir(FAppDir).mkdir(*name)) {
    services_.Messenger->ShowMessage(MsgIcon::Error, QStringLiteral("フォルダを作成できませんでした。"));
    return;
  }
  Panel1->BuildFolderTree();
}
