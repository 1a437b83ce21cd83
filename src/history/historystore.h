#pragma once
// The practice history as the program uses it: rows are handed over at once and
// written by a worker thread that owns the database, so that the key that finished a
// problem never waits for the disk. Reads run on the worker too, after every row
// handed over before them. A database renamed aside, one that cannot be used, and the
// first failed write of the run are each reported once, on the thread that made the
// store, through the messenger.

#include <QDate>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "history/historydb.h"
#include "shared/messages.h"

namespace historytexts {
inline const QString kRenamed = QStringLiteral(
    "学習記録のファイルが壊れていたため、別の名前に変えて新しく作り直しました。\r\n");
inline const QString kUnusable = QStringLiteral("学習記録のファイルを開けません。学習記録は保存されません。\r\n");
inline const QString kWriteFailed = QStringLiteral("学習記録を書きこめませんでした。\r\n");
}  // namespace historytexts

class THistoryStore {
 public:
  // path: the database file. The file is opened on the worker at once when it exists
  // (so that damage is found at start), else when the first row or read needs it.
  THistoryStore(QString path, IMessenger& messenger, QDate (*today)() = &QDate::currentDate);
  // Writes what is still queued, then closes.
  ~THistoryStore();
  THistoryStore(const THistoryStore&) = delete;
  THistoryStore& operator=(const THistoryStore&) = delete;

  // Queues a row; returns at once.
  void Record(THistoryRow row);

  // Runs a read on the worker, after the rows queued so far, and waits for it. The
  // database passed is null when it cannot be used or there is none yet.
  template <typename Result>
  Result Read(std::function<Result(const THistoryDatabase*)> read) {
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    Post([read = std::move(read), promise](THistoryDatabase* db) { promise->set_value(read(db)); });
    return result.get();
  }

  // How many rows have been handed over in this run.
  std::uint64_t Recorded() const { return recorded_; }

  // Waits until every row queued so far is written (or has failed).
  void Flush();

  const QString& Path() const { return path_; }

 private:
  void Post(std::function<void(THistoryDatabase*)> job);
  void Run();
  THistoryDatabase* Ready(THistoryDatabase& db);
  void WriteRows(THistoryDatabase& db, std::vector<THistoryRow>& rows);
  void Report(const QString& text);

  QString path_;
  IMessenger& messenger_;
  QDate (*today_)();
  QObject context_;
  std::uint64_t recorded_ = 0;  // counted on the thread that hands rows over  // lives on the thread that made the store; reports are shown there

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<THistoryRow> rows_;
  std::deque<std::function<void(THistoryDatabase*)>> jobs_;
  bool stopping_ = false;
  bool wakePosted_ = false;  // a wake-up call for queued rows is on its way
  bool rowsDue_ = false;     // it has arrived

  // Worker-side state.
  bool opened_ = false;      // an open was tried
  bool usable_ = false;
  bool writeReported_ = false;
  std::thread worker_;
};
