#pragma once
// The services a window test hands the main window: fakes for every modal dialog, so
// that no test blocks, and the program's own sound and speech where a test sets none.

#include "main/programservices.h"
#include "main/statisticswindows.h"
#include "shared/settings.h"
#include "statistics/statisticswindow.h"
#include "support/fake_dialogs.h"
#include "support/recordingmessenger.h"

// The statistics window made directly: the tests link it, so no module is opened.
class TDirectStatisticsWindows : public IStatisticsWindows {
 public:
  IStatisticsWindow* Make(TfrmStatistics::TServices services, QWidget* parent, QString*) override {
    return new TfrmStatistics(std::move(services), parent);
  }
};

class TTestServices {
 public:
  // Members of `overrides` that are set stay; the others are filled.
  TMainServices Services(TMainServices overrides = {}) {
    if (!overrides.Messenger) overrides.Messenger = &messenger;
    if (!overrides.Questioner) overrides.Questioner = &questioner;
    if (!overrides.InputBox) overrides.InputBox = &inputBox;
    if (!overrides.FileDialogs) overrides.FileDialogs = &fileDialogs;
    if (!overrides.HelpViewer) overrides.HelpViewer = &helpViewer;
    if (!overrides.StatisticsWindows) overrides.StatisticsWindows = &statisticsWindows;
    if (!overrides.Settings) overrides.Settings = &settings;
    return program_.Services(overrides);
  }

  TRecordingMessenger messenger;
  TScriptedQuestioner questioner;
  TScriptedInputBox inputBox;
  TScriptedFileDialogs fileDialogs;
  TRecordingHelpViewer helpViewer;
  TDirectStatisticsWindows statisticsWindows;
  TSettings settings;  // all zeros, as before the main window loads it

 private:
  TProgramServices program_;
};
