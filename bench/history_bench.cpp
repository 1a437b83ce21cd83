// The practice history: how long the key that finishes a problem is held up by handing
// its row to the history, with 100,000 rows already stored and the worker writing
// each row as it comes; and how soon a row is on disk.

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "drill/drill.h"
#include "drill/waveplayer.h"
#include "history/historydb.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "historyfill.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class TQuietPlayer : public IWavePlayer {
 public:
  bool Exists(const QString&) const override { return false; }
  void Play(const QString&) override {}
};

class TQuietMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon, const QString& text) override { std::printf("message: %s\n", qPrintable(text)); }
};

class TQuietHost : public IDrillHost {
 public:
  void PaintDrill() override {}
  void DrawCheckedMark() override {}
  void DrawKeyError() override {}
  void DrawNextPrompt() override {}
  void DrawLastPrompt() override {}
  void DrawEdgeMessage(const QString&) override {}
  void RequestRepaint() override {}
  void SetStatusText(int, const QString&) override {}
  void SetCaption(const QString&) override {}
  void ClearReading() override {}
  bool EnglishShown() const override { return true; }
  bool JapaneseShown() const override { return true; }
  bool SpeechAvailable() const override { return false; }
  bool ShuffleOrder() const override { return false; }
  bool ReadFirst() const override { return false; }
  bool ReadAfter() const override { return false; }
  bool HintButtonEnabled() const override { return true; }
  void SetHintButtonEnabled(bool) override {}
  void SpeakCurrent() override {}
  void SpeakJapaneseLine() override {}
  void SpeakEnglishLine() override {}
};

// Times the hand-over itself.
class TTimedLog : public IPracticeLog {
 public:
  explicit TTimedLog(IPracticeLog& inner) : inner_(inner) {}
  void ProblemFinished(const TFinishedProblem& problem) override {
    const auto start = Clock::now();
    inner_.ProblemFinished(problem);
    handOver.push_back(Ms(Clock::now() - start));
  }
  std::vector<double> handOver;

 private:
  IPracticeLog& inner_;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempDataFolder folder;
  const QString path = folder.file(QStringLiteral("History.db"));
  constexpr int kStored = 100000;
  FillHistory(path, kStored);

  Settings = TSettingsRecord{};
  TQuietMessenger messenger;
  THistoryStore store(path, messenger);
  store.Flush();
  THistoryRecorder recorder(store, folder.path() + QStringLiteral("/"));
  TTimedLog timed(recorder);
  TQuietHost host;
  TQuietPlayer player;
  TDrill drill(host, messenger, player);
  drill.SetPracticeLog(&timed);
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
    for (char c : std::string("This is a pe")) drill.FormKeyPress(c);
    auto start = Clock::now();
    drill.FormKeyPress('n');
    otherKey.push_back(Ms(Clock::now() - start));
    start = Clock::now();
    drill.FormKeyPress('.');
    finishingKey.push_back(Ms(Clock::now() - start));
    // The event loop goes on after the key: the worker is woken.
    QCoreApplication::processEvents();
    if (round % 10 == 0) {
      store.Flush();
      written.push_back(Ms(Clock::now() - start));
    }
    drill.FormKeyPress(' ');
  }
  store.Flush();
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
  return count == kStored + kRounds ? 0 : 1;
}
