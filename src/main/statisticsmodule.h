#pragma once
// The statistics window as the program makes it: from the module that carries the
// window and Qt Charts, opened at the first window and kept open for the process
// (the window's code lives in it). The module is looked for beside the executable
// (the build tree, a portable folder), then in the installed layout's
// lib/<multiarch>/vantolo.

#include <QStringList>

#include "main/statisticswindows.h"

class TStatisticsModule : public IStatisticsWindows {
 public:
  // The folders searched for the module, in order.
  explicit TStatisticsModule(QStringList folders = DefaultFolders());

  IStatisticsWindow* Make(TStatisticsServices services, QWidget* parent, QString* error) override;

  static QStringList DefaultFolders();

 private:
  QStringList folders_;
  TMakeStatisticsWindow* make_ = nullptr;
};
