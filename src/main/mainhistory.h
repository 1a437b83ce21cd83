#pragma once
// The main window's practice history: the store in the data folder, fed by the
// drill with every finished problem, and the statistics window drawn from it.

#include <memory>

class IFileDialogs;
class IMessenger;
class IStatisticsWindows;
class TDrill;
class TfrmMain;
class IStatisticsWindow;
class THistoryRecorder;
class THistoryStore;
class TStatisticsHostAdapter;

class TMainHistory {
 public:
  // Opens "History.db" in the data folder and has the drill report to it.
  TMainHistory(TfrmMain& w, TDrill& drill, IMessenger& messenger, IFileDialogs& fileDialogs, IStatisticsWindows& windows);
  ~TMainHistory();

  THistoryStore& Store() { return *store_; }
  // Opens the statistics window, or brings it up to date and to the front.
  void ShowStatistics();
  // The window, while it exists.
  IStatisticsWindow* Statistics() const { return window_.get(); }

 private:
  TfrmMain& w_;
  TDrill& drill_;
  IMessenger& messenger_;
  IFileDialogs& fileDialogs_;
  IStatisticsWindows& windows_;
  std::unique_ptr<THistoryStore> store_;
  std::unique_ptr<THistoryRecorder> recorder_;
  std::unique_ptr<TStatisticsHostAdapter> host_;
  std::unique_ptr<IStatisticsWindow> window_;
};
