#include "main/mergehostadapter.h"

#include <QDir>
#include <QFileInfo>

#include "drill/drill.h"
#include "main/ufmain.h"
#include "merge/ufmarge.h"

namespace {

bool SamePath(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

QString TMergeHostAdapter::DataFolder() const { return w_.DataFolder(); }

const TImageList& TMergeHostAdapter::BrowserImages() const { return w_.BrowserImages(); }

void TMergeHostAdapter::WriteBackOpenLesson() { w_.SaveLesson(); }

void TMergeHostAdapter::LessonFileWritten(const QString& path) {
  // The open lesson was written back before the merge read it; its lines in memory
  // are now older than the file and must never be saved over it.
  const QString open = w_.Drill().FLesson.FLessonFileName;
  if (!open.isEmpty() && SamePath(open, path)) w_.ResetDrill();
  // The new lesson shows in the main list the next time the learner looks at it.
  if (const QString shown = w_.ShownFolder(); !shown.isEmpty() && SamePath(shown, QFileInfo(path).absolutePath()))
    w_.RescanShownFolder();
}

void ShowMergeWindow(TfrmMain& w, const TMainServices& services) {
  TMergeHostAdapter host(w);
  RunMergeWindow(host, *services.InputBox, *services.Messenger, *services.Screens, *services.Settings);
}
