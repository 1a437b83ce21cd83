#pragma once
// The main window as the merge window's host.

#include "merge/mergehost.h"

class TfrmMain;
struct TMainServices;

class TMergeHostAdapter : public IMergeHost {
 public:
  explicit TMergeHostAdapter(TfrmMain& w) : w_(w) {}
  QString DataFolder() const override;
  const TImageList& BrowserImages() const override;
  void WriteBackOpenLesson() override;
  void LessonFileWritten(const QString& path) override;

 private:
  TfrmMain& w_;
};

// The merge window over the main window, with the main window's services.
void ShowMergeWindow(TfrmMain& w, const TMainServices& services);
