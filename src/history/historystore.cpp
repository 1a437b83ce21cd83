#include "history/historystore.h"

#include <QFileInfo>
#include <QMetaObject>
#include <atomic>

namespace {

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("vantolo-history-%1").arg(++counter);
}

}  // namespace

THistoryStore::THistoryStore(QString path, IMessenger& messenger, QDate (*today)())
    : path_(std::move(path)), messenger_(messenger), today_(today) {
  const bool exists = QFileInfo::exists(path_);
  worker_ = std::thread([this] { Run(); });
  if (exists) Post([](THistoryDatabase*) {});
}

THistoryStore::~THistoryStore() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void THistoryStore::Record(THistoryRow row) {
  ++recorded_;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rows_.push_back(std::move(row));
    wake = !wakePosted_;
    wakePosted_ = true;
  }
  // The worker is woken once the key that finished the problem has been handled, so
  // that its start never competes with that key.
  if (wake)
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            wakePosted_ = false;
            rowsDue_ = true;
          }
          wake_.notify_one();
        },
        Qt::QueuedConnection);
}

void THistoryStore::Post(std::function<void(THistoryDatabase*)> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void THistoryStore::Flush() {
  Read<bool>([](const THistoryDatabase*) { return true; });
}

void THistoryStore::Report(const QString& text) {
  QMetaObject::invokeMethod(&context_, [this, text] { messenger_.ShowMessage(MsgIcon::Warning, text); },
                            Qt::QueuedConnection);
}

THistoryDatabase* THistoryStore::Ready(THistoryDatabase& db) {
  if (!opened_) {
    opened_ = true;
    const THistoryDatabase::TOpenResult result = db.Open(path_, today_());
    usable_ = result.Ok;
    if (!result.Ok)
      Report(historytexts::kUnusable + path_ + QStringLiteral("\r\n") + result.Error);
    else if (!result.RenamedTo.isEmpty())
      Report(historytexts::kRenamed + result.RenamedTo);
  }
  return usable_ ? &db : nullptr;
}

void THistoryStore::WriteRows(THistoryDatabase& db, std::vector<THistoryRow>& rows) {
  if (rows.empty()) return;
  if (Ready(db)) {
    QString error;
    bool damaged = false;
    bool written = db.Insert(rows, &error, &damaged);
    if (!written && damaged) {
      // Damage found while writing: the file goes aside like one found at opening,
      // and the rows go into the new one.
      db.Close();
      opened_ = false;
      if (Ready(db)) written = db.Insert(rows, &error, &damaged);
    }
    if (!written && usable_ && !writeReported_) {
      writeReported_ = true;
      Report(historytexts::kWriteFailed + path_ + QStringLiteral("\r\n") + error);
    }
  }
  rows.clear();
}

void THistoryStore::Run() {
  THistoryDatabase db(NextConnectionName());
  std::vector<THistoryRow> rows;
  for (;;) {
    std::deque<std::function<void(THistoryDatabase*)>> jobs;
    bool stop = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Rows alone wait for their wake-up call (or a while, without an event loop).
      wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_ || rowsDue_ || !jobs_.empty(); });
      rowsDue_ = false;
      if (rows_.empty() && jobs_.empty() && !stopping_) continue;
      rows.swap(rows_);
      jobs.swap(jobs_);
      stop = stopping_;
    }
    WriteRows(db, rows);
    // A read never makes the file: without one there is nothing to read.
    for (auto& job : jobs) job(opened_ || QFileInfo::exists(path_) ? Ready(db) : nullptr);
    if (stop) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (rows_.empty() && jobs_.empty()) break;
    }
  }
  db.Close();
}
