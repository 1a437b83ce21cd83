/*
 * Links the drill to the history database and opens the statistics window on the same store.
 * Finished problems go from the drill through the recorder into the store, which the window is
 * given as a plain pointer, so the order of building and teardown matters.
 */
#include "main/mainhistory.h"

#include "drill/drill.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "main/statisticshostadapter.h"
#include "main/statisticswindows.h"
#include "main/ufmain.h"
#include "shared/appdir.h"
#include "statistics/statisticsinterface.h"

TMainHistory::TMainHistory(TfrmMain& w, TDrill& drill, IMessenger& messenger, IFileDialogs& fileDialogs,
                           IStatisticsWindows& windows)
    : w_(w), drill_(drill), messenger_(messenger), fileDialogs_(fileDialogs), windows_(windows) {
  store_ = std::make_unique<THistoryStore>(appdir::File(QStringLiteral("History.db")), messenger_);
  // The recorder refers to the store, so the store is made first.
  recorder_ = std::make_unique<THistoryRecorder>(*store_, appdir::DataFolder());
  host_ = std::make_unique<TStatisticsHostAdapter>(w_, drill_);
  drill_.SetPracticeLog(recorder_.get());
}

TMainHistory::~TMainHistory() {
  // The window uses host_ and store_, so it goes before them; the drill then lets go of the
  // recorder before that is destroyed.
  window_.reset();
  drill_.SetPracticeLog(nullptr);
}

void TMainHistory::ShowStatistics() {
  if (!window_) {
    TStatisticsServices services;
    services.Host = host_.get();
    services.Store = store_.get();
    services.FileDialogs = &fileDialogs_;
    services.Messenger = &messenger_;
    services.SettingsFile = appdir::File(StatisticsSettingsName());
    services.DataFolder = appdir::DataFolder();
    QString error;
    window_.reset(windows_.Make(std::move(services), &w_, &error));
    // After a failure window_ stays null, so the next call tries again.
    if (!window_) {
      messenger_.ShowMessage(MsgIcon::Error, statisticstexts::kCannotOpen + error);
      return;
    }
  } else {
    window_->Refresh();
  }
  QWidget* window = window_->Widget();
  window->show();
  window->raise();
  window->activateWindow();
}
