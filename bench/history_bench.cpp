// The practice history: how long the key that finishes a problem is held up by handing
// its row to the history, with 100,000 rows already stored and the worker writing
// each row as it comes; and how soon a row is on disk.

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "benchsupport.h"
#include "history/historydb.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "historyfill.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

using benchsupport::Clock;
using benchsupport::Ms;
using benchsupport::Percentile;

// Times the hand-over itself.
class TTimedLog : public IPracticeLog {
 public:
  // Keeps a reference to the wrapped log, so that log must outlive this object; in main the
  // recorder is declared first and therefore destroyed later.
  explicit TTimedLog(IPracticeLog& inner) : inner_(inner) {}
  // Forwards the problem and stores the milliseconds the inner call held up the calling thread.
  // Work that call leaves to the worker is not in the figure.
  void ProblemFinished(const TFinishedProblem& problem) override {
    const auto start = Clock::now();
    inner_.ProblemFinished(problem);
    handOver.push_back(Ms(Clock::now() - start));
  }
  std::vector<double> handOver;

 private:
  IPracticeLog& inner_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempDataFolder folder;
  const QString path = folder.file(QStringLiteral("History.db"));
  constexpr int kStored = 100000;
  // The filling connection is local to FillHistory and gone when it returns, so the store below
  // opens a file that already holds its rows.
  FillHistory(path, kStored);

  TSettings settings;
  benchsupport::TQuietMessenger messenger;
  messenger.echo = true;
  THistoryStore store(path, messenger);
  // Start-up work is settled here, before the first key is timed.
  store.Flush();
  THistoryRecorder recorder(store, folder.path() + QStringLiteral("/"));
  TTimedLog timed(recorder);
  benchsupport::TBenchHost host;
  benchsupport::TQuietPlayer player(false);
  TDrill drill(host, messenger, player, settings);
  drill.SetPracticeLog(&timed);
  // One problem, a Japanese line and its English line. The rounds below type exactly this English
  // text, so the two must be changed together.
  folder.write(QStringLiteral("level1/lesson.txt"),
               codepage::FromUnicode(QStringLiteral("これはペンです。")).value() + "\r\nThis is a pen.\r\n\r\n");
  drill.LoadLesson(folder.file(QStringLiteral("level1/lesson.txt")));
  if (!drill.HasLesson()) {
    std::printf("history: the lesson did not load\n");
    return 1;
  }

  constexpr int kRounds = 500;
  std::vector<double> finishingKey, otherKey, written;
  for (int round = 0; round < kRounds; ++round) {
    // Twelve untimed characters, then 'n' as the ordinary key and '.' as the one that completes
    // the sentence.
    for (char c : std::string("This is a pe")) drill.TypeCharacter(c);
    auto start = Clock::now();
    drill.TypeCharacter('n');
    otherKey.push_back(Ms(Clock::now() - start));
    start = Clock::now();
    drill.TypeCharacter('.');
    finishingKey.push_back(Ms(Clock::now() - start));
    // The event loop goes on after the key: the worker is woken.
    QCoreApplication::processEvents();
    // Every tenth round gives a sample, 50 in 500 rounds. The clock still runs from the '.' key,
    // so the figure covers the key, the event loop and the flush.
    if (round % 10 == 0) {
      store.Flush();
      written.push_back(Ms(Clock::now() - start));
    }
    drill.TypeCharacter(' ');
  }
  // The last flush in the loop is in round 490, so the rows of rounds 491 to 499 may still be
  // pending before the count.
  store.Flush();
  // A null database counts as 0 rows, which makes the check at the end fail.
  const std::int64_t count = store.Read<std::int64_t>([](const THistoryDatabase* db) { return db ? db->RowCount() : 0; });

  std::printf("history: hand-over of a finished problem, %d rows stored   median %.4f ms  p99 %.4f ms  max %.4f ms  (target <= 1 ms)\n",
              kStored, Percentile(timed.handOver, 0.5), Percentile(timed.handOver, 0.99),
              Percentile(timed.handOver, 1.0));
  std::printf("history: the finishing key as a whole (judge + hand-over)   median %.4f ms  max %.4f ms  (target <= 1 ms)\n",
              Percentile(finishingKey, 0.5), Percentile(finishingKey, 1.0));
  std::printf("history: a key inside the sentence, for comparison            median %.4f ms  max %.4f ms\n",
              Percentile(otherKey, 0.5), Percentile(otherKey, 1.0));
  std::printf("history: row on disk after the finishing key (worker)       median %.2f ms  max %.2f ms  (%lld rows now)\n",
              Percentile(written, 0.5), Percentile(written, 1.0), static_cast<long long>(count));
  // Success means 100,500 rows, one more for each round. The timing targets are printed but do not
  // affect the exit code.
  return count == kStored + kRounds ? 0 : 1;
}
