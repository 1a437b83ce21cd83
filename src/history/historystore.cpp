#include "history/historystore.h"

#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <atomic>

namespace {

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("vantolo-history-%1").arg(++counter);
}

}  // namespace

std::chrono::milliseconds HistoryRetryPause(int failures) {
  constexpr std::chrono::milliseconds kFirst{1000}, kLongest{60000};
  std::chrono::milliseconds pause = kFirst;
  for (int i = 1; i < failures && pause < kLongest; ++i) pause *= 2;
  return std::min(pause, kLongest);
}

THistoryStore::THistoryStore(QString path, IMessenger& messenger, QDate (*today)(),
                             std::chrono::milliseconds (*retryPause)(int))
    : path_(std::move(path)), messenger_(messenger), today_(today), retryPause_(retryPause) {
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

bool THistoryStore::Open(THistoryDatabase& db) {
  if (db.IsOpen()) return true;
  if (refused_) return false;
  tried_ = true;
  const THistoryDatabase::TOpenResult result = db.Open(path_, today_());
  if (!result.RenamedTo.isEmpty()) Report(historytexts::kRenamed + result.RenamedTo);
  if (result.Ok) return true;
  if (result.Refused) {
    // Another program's newer file: neither overwritten nor tried again.
    refused_ = true;
    held_.clear();
    Report(historytexts::kUnusable + path_ + QStringLiteral("\r\n") + result.Error);
    return false;
  }
  Failed(result.Error);
  return false;
}

THistoryDatabase* THistoryStore::ForRead(THistoryDatabase& db) {
  if (db.IsOpen()) return &db;
  // A read never makes the file: without one there is nothing to read.
  if (!QFileInfo::exists(path_) || (tried_ && !RetryDue())) return nullptr;
  if (!Open(db)) return nullptr;
  if (held_.empty()) Succeeded();
  return &db;
}

void THistoryStore::WriteHeld(THistoryDatabase& db) {
  if (held_.empty() || !Open(db)) return;
  QString error;
  bool damaged = false;
  bool written = db.Insert(held_, &error, &damaged);
  if (!written && damaged) {
    // Damage found while writing: the file goes aside like one found at opening, and
    // the rows go into the new one.
    db.Close();
    if (!Open(db)) return;
    written = db.Insert(held_, &error, &damaged);
  }
  if (!written) {
    Failed(error);
    return;
  }
  held_.clear();
  Succeeded();
}

void THistoryStore::SetAsideIfDamaged(THistoryDatabase& db) {
  if (!db.IsOpen() || !db.FoundDamage()) return;
  // Damage found by a read (the file overwritten while open, say): the file is
  // checked again on opening, and goes aside there.
  db.Close();
  Open(db);
}

void THistoryStore::Failed(const QString& error) {
  ++failures_;
  retryAt_ = TClock::now() + retryPause_(failures_);
  if (failing_) return;
  failing_ = true;
  Report(historytexts::kWriteFailed + path_ + QStringLiteral("\r\n") + error);
}

void THistoryStore::Succeeded() {
  failures_ = 0;
  if (!failing_) return;
  failing_ = false;
  Report(historytexts::kWritingAgain + path_);
}

void THistoryStore::Run() {
  THistoryDatabase db(NextConnectionName());
  for (;;) {
    std::deque<std::function<void(THistoryDatabase*)>> jobs;
    bool stop = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Rows alone wait for their wake-up call (or a while, without an event loop);
      // rows held back wake the worker when their next try is due.
      auto wait = std::chrono::milliseconds(500);
      if (!held_.empty() && failures_ > 0)
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(retryAt_ - TClock::now()));
      if (wait.count() > 0)
        wake_.wait_for(lock, wait, [this] { return stopping_ || rowsDue_ || !jobs_.empty(); });
      rowsDue_ = false;
      held_.insert(held_.end(), std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()));
      rows_.clear();
      jobs.swap(jobs_);
      stop = stopping_;
    }
    // While writing fails, new rows join the held ones and wait for the next try; the
    // last chance is taken when the store goes.
    if (!held_.empty() && (RetryDue() || stop)) WriteHeld(db);
    if (refused_) held_.clear();
    for (auto& job : jobs) job(ForRead(db));
    if (stop) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (rows_.empty() && jobs_.empty()) break;
    }
  }
  db.Close();
}
