// The main window's library browser: the folder tree, the file list and what
// opening a file does on each page.
#include <QAction>
#include <QFileInfo>
#include <QTabWidget>

#include "browser/librarybrowser.h"
#include "drill/drillview.h"
#include "main/ufmain.h"
#include "reading/readingmemo.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"

void TfrmMain::AddShellIcons() { ::AddShellIcons(ImageList2); }

void TfrmMain::BuildFolderTree() { Browser->BuildFolderTree(); }

void TfrmMain::TreeView1Change() {
  // Choosing a folder leaves the lesson: its practice figures are written back first.
  SaveLesson();
  ResetDrill();
}

// Rebuilds the whole tree, where RescanShownFolder rescans just the selected folder.
void TfrmMain::Refresh1Click() { BuildFolderTree(); }

// The button is ignored, so a right click opens the file just as a left click does.
void TfrmMain::ListView1MouseDown(Qt::MouseButton) { OpenSelectedFile(); }

void TfrmMain::ListView1KeyPress() { OpenSelectedFile(); }

// With several rows selected, the front one of the list is opened; with none, the loaded lesson
// and the text stay as they are.
void TfrmMain::OpenSelectedFile() {
  const std::vector<int> selected = Browser->SelectedRows();
  if (selected.empty()) return;
  const QString caption = Browser->ListModel()->CellText(selected.front(), TFileListModel::NameColumn);
  if (PageControl1->currentWidget() == TabSheet1) {
    // The lesson is written back and left before the new path is checked, so choosing a file that
    // is not a text file still ends the current lesson.
    SaveLesson();
    ResetDrill();
    const QString path = Browser->ItemFilePath(caption);
    if (Browser->SelectedNode() && IsTextFileName(path)) {
      LoadLesson(path);
      PaintBox1->setFocus();
    }
    return;
  }
  ResetDrill();
  const QString path = Browser->ItemFilePath(caption);
  if (FSpeech) GuardSpeech([this] { FSpeech->StopSpeaking(); });
  Memo1->clear();
  // The load comes first in the condition, so the text is loaded even without speech. A text
  // holding a double-byte character returns false and turns the read buttons off.
  if (LoadReadingText(path) && FSpeech) {
    for (QAction* a : {ToolButton24, ToolButton34, ToolButton33, ToolButton35, ToolButton40}) a->setEnabled(true);
  } else {
    for (QAction* a : {ToolButton33, ToolButton35, ToolButton40}) a->setEnabled(false);
  }
  SetLessonCaption(path);
  Memo1->setFocus();
}

void TfrmMain::ApplyFileListStyle() { Browser->SetViewStyle(settings_.FileListStyle()); }

QString TfrmMain::ShownFolder() const {
  const QTreeWidgetItem* node = Browser->SelectedNode();
  return node ? Browser->NodeToFolderPath(node) : QString();
}

void TfrmMain::RescanShownFolder() { Browser->RescanSelectedFolder(); }
