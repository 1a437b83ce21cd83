#pragma once
// The main window as the help commands' host; also answers F1.

#include "help/helpcommands.h"
#include "help/helphost.h"

class TfrmMain;

class THelpHostAdapter : public IHelpHost {
 public:
  THelpHostAdapter(TfrmMain& w, IHelpViewer& viewer);
  QString HelpFilePath() const override;
  QWidget* OwnerWindow() override;

  THelpCommands Help;

 private:
  TfrmMain& w_;
};
