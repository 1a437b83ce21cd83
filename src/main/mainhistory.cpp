#include "main/mainhistory.h"

#include "drill/drill.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "shared/appdir.h"

TMainHistory::TMainHistory(TDrill& drill, IMessenger& messenger) : drill_(drill) {
  store_ = std::make_unique<THistoryStore>(appdir::File(QStringLiteral("History.db")), messenger);
  recorder_ = std::make_unique<THistoryRecorder>(*store_, appdir::DataFolder());
  drill_.SetPracticeLog(recorder_.get());
}

TMainHistory::~TMainHistory() { drill_.SetPracticeLog(nullptr); }
