#pragma once
// The main window's practice history: the store in the data folder, fed by the
// drill with every finished problem.

#include <memory>

class IMessenger;
class TDrill;
class THistoryRecorder;
class THistoryStore;

class TMainHistory {
 public:
  // Opens "History.db" in the data folder and has the drill report to it.
  TMainHistory(TDrill& drill, IMessenger& messenger);
  ~TMainHistory();

  THistoryStore& Store() { return *store_; }

 private:
  TDrill& drill_;
  std::unique_ptr<THistoryStore> store_;
  std::unique_ptr<THistoryRecorder> recorder_;
};
