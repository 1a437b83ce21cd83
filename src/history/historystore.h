#pragma once
// The practice history as the program uses it: rows are handed over at once and
// written by a worker thread that owns the database, so that the key that finished a
// problem never waits for the disk. Reads run on the worker too, after every row
// handed over before them. A damaged file, found however it is found, is renamed aside
// with one message. Rows that cannot be written (the file locked by another program,
// a folder that cannot be written) are kept and tried again after a growing pause; the
// learner hears once that writing fails and once that it works again. All messages
// are shown on the thread that made the store, through the messenger.

#include <QDate>
#include <QObject>
#include <QString>
#include <chrono>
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
inline const QString kWriteFailed = QStringLiteral(
    "学習記録を書きこめませんでした。書きこめるようになるまで記録を預かり、あとで書きこみます。\r\n");
inline const QString kWritingAgain =
    QStringLiteral("学習記録をまた書きこめるようになりました。預かっていた記録も書きこみました。\r\n");
}  // namespace historytexts

// The pause before the next try after the given number of failed tries in a row:
// one second, doubled each time, never more than a minute.
std::chrono::milliseconds HistoryRetryPause(int failures);

class THistoryStore {
 public:
  // path: the database file. The file is opened on the worker at once when it exists
  // (so that damage is found at start), else when the first row or read needs it.
  // retryPause: the pause schedule (tests pass one without pauses).
  THistoryStore(QString path, IMessenger& messenger, QDate (*today)() = &QDate::currentDate,
                std::chrono::milliseconds (*retryPause)(int failures) = &HistoryRetryPause);
  // Writes what is still queued, then closes.
  ~THistoryStore();
  THistoryStore(const THistoryStore&) = delete;
  THistoryStore& operator=(const THistoryStore&) = delete;

  // Queues a row; returns at once.
  void Record(THistoryRow row);

  // Runs a read on the worker, after the rows queued so far, and waits for it. The
  // database passed is null when it cannot be used or there is none yet. Rows held
  // back by a failing write are not in it.
  template <typename Result>
  Result Read(std::function<Result(const THistoryDatabase*)> read) {
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    Post([this, read = std::move(read), promise](THistoryDatabase* db) {
      Result value = read(db);
      // Damage the read came upon is dealt with (and reported) before the reader goes on.
      if (db) SetAsideIfDamaged(*db);
      promise->set_value(std::move(value));
    });
    return result.get();
  }

  // How many rows have been handed over in this run.
  std::uint64_t Recorded() const { return recorded_; }

  // Waits until every row queued so far is written (or is held back by a failure).
  void Flush();

  const QString& Path() const { return path_; }

 private:
  using TClock = std::chrono::steady_clock;
  void Post(std::function<void(THistoryDatabase*)> job);
  void Run();
  // Worker side.
  bool Open(THistoryDatabase& db);
  THistoryDatabase* ForRead(THistoryDatabase& db);
  void WriteHeld(THistoryDatabase& db);
  void SetAsideIfDamaged(THistoryDatabase& db);
  void Failed(const QString& error);
  void Succeeded();
  bool RetryDue() const { return failures_ == 0 || TClock::now() >= retryAt_; }
  void Report(const QString& text);

  QString path_;
  IMessenger& messenger_;
  QDate (*today_)();
  std::chrono::milliseconds (*retryPause_)(int);
  QObject context_;             // lives on the thread that made the store; reports are shown there
  std::uint64_t recorded_ = 0;  // counted on the thread that hands rows over

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<THistoryRow> rows_;
  std::deque<std::function<void(THistoryDatabase*)>> jobs_;
  bool stopping_ = false;
  bool wakePosted_ = false;  // a wake-up call for queued rows is on its way
  bool rowsDue_ = false;     // it has arrived

  // Worker-side state.
  bool tried_ = false;              // an open was tried
  bool refused_ = false;            // the file is of a newer program: left alone for the run
  std::vector<THistoryRow> held_;   // rows not yet written
  int failures_ = 0;                // failed tries in a row
  TClock::time_point retryAt_;
  bool failing_ = false;            // the learner has been told that writing fails
  std::thread worker_;
};
