// The statistics window: time from asking for it to its first paint, with 100,000
// rows in the history and a 50-problem lesson loaded, over the last 30 days and over
// all time.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "history/historystore.h"
#include "history/statisticshost.h"
#include "statistics/statisticswindow.h"
#include "historyfill.h"
#include "platform/fonts/fontsubst.h"
#include "support/fake_dialogs.h"

namespace {

// Messages go to standard output, so that no message box holds up a measured run.
class TQuietMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon, const QString& text) override { std::printf("message: %s\n", qPrintable(text)); }
};

// Answers the window from two plain fields that main fills once, so the lesson costs no file
// access on this side.
class TLessonHost : public IStatisticsHost {
 public:
  QString LessonFile() const override { return file; }
  std::vector<TLessonProblem> LessonProblems() const override { return problems; }
  int CheckProblems(const std::vector<std::int32_t>&) override { return 0; }
  void ShowReviewSettings() override {}
  QString file;
  std::vector<TLessonProblem> problems;
};

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* w) : w_(w) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    // The filter sits on the application and sees events for objects of all kinds, so
    // isWidgetType() has to come before the cast. Comparing window() lets a paint of any child
    // widget count for the window.
    if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == w_) painted = true;
    return false;
  }
  bool painted = false;

 private:
  QWidget* w_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("History.db"));
  constexpr int kStored = 100000;
  FillHistory(path, kStored);
  TQuietMessenger messenger;
  // The store is given the file only after FillHistory has put the rows there.
  THistoryStore store(path, messenger);
  store.Flush();
  TLessonHost host;
  host.file = dir.filePath(QStringLiteral("level1/lesson1.txt"));
  for (int i = 0; i < 50; ++i)
    host.problems.push_back({i + 1, "Sentence number " + std::to_string(i) + " of the lesson.", false});
  TScriptedFileDialogs dialogs;

  for (const bool allTime : {false, true}) {
    {
      // Timing the read by itself shows how much of the window's opening time the history accounts
      // for. It runs before the windows of the same range, so even the first of those opens a
      // history that has been read already.
      QElapsedTimer t;
      t.start();
      const auto today = static_cast<std::int32_t>(QDate::currentDate().toJulianDay());
      store.Read<TStatistics>([&](const THistoryDatabase* db) {
        return ReadStatistics(db, allTime, today, QStringLiteral("level1/lesson1.txt"), host.problems);
      });
      std::printf("statistics: the history read alone, %s   %.1f ms\n", allTime ? "all time    " : "last 30 days",
                  static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::vector<double> ms;
    for (int run = 0; run < 6; ++run) {
      // The settings are written afresh before each run and outside the timed span, so every
      // window starts with the range under test whatever an earlier window saved.
      QFile::remove(dir.filePath(StatisticsSettingsName()));
      TStatisticsSettings settings;
      settings.AllTime = allTime;
      SaveStatisticsSettings(dir.filePath(StatisticsSettingsName()), settings);
      QElapsedTimer timer;
      // The span covers filling the services and constructing the window as well as showing it.
      timer.start();
      TfrmStatistics::TServices s;
      s.Host = &host;
      s.Store = &store;
      s.FileDialogs = &dialogs;
      s.Messenger = &messenger;
      s.SettingsFile = dir.filePath(StatisticsSettingsName());
      s.DataFolder = dir.path() + QStringLiteral("/");
      auto w = std::make_unique<TfrmStatistics>(std::move(s));
      // Installed before show(), so the first paint cannot be missed. Declared after `w`, it is
      // destroyed before the window it points to.
      FirstPaint paint(w.get());
      app.installEventFilter(&paint);
      w->show();
      while (!paint.painted && timer.elapsed() < 5000) app.processEvents();
      // Paint events of every chart are delivered by now.
      app.processEvents();
      // Taken after the extra processEvents() call, so the figure includes the charts. A window
      // that does not paint ends the wait after 5 seconds.
      ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
      app.removeEventFilter(&paint);
    }
    // The first run has to be picked out before sorting loses the order. Runs of 90, 40, 42, 41,
    // 45 and 43 ms give first 90, then median 43 (index 3, the upper of the two middle values) and
    // max 90.
    const double cold = ms.front();
    std::sort(ms.begin(), ms.end());
    std::printf("statistics: window open to first paint, %d rows, %s   first %.1f ms  median %.1f ms  max %.1f ms  (target <= 200 ms)\n",
                kStored, allTime ? "all time    " : "last 30 days", cold, ms[ms.size() / 2], ms.back());
  }
  return 0;
}
