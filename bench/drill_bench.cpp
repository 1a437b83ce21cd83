// Time per typed key in the Write drill: JudgeKey with its repaint of the drill
// display (into the picture and onto the screen), for a 200-character sentence.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "benchsupport.h"
#include "platform/fonts/fontsubst.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

struct Figures {
  double median;
  double p99;
  double max;
  std::size_t keys;
};

Figures Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  const auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
  return {at(0.5), at(0.99), us.back(), us.size()};
}

// Types the sentence through `rounds` times; wrongEvery > 0 adds a wrong key before every n-th right one.
Figures Run(TDrill& drill, int rounds, int wrongEvery) {
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(rounds) * 260);
  for (int r = 0; r < rounds; ++r) {
    drill.SetProblem(drill.FProblemIndex);
    int n = 0;
    while (!drill.Finished()) {
      const char expected = drill.FEnglish[static_cast<std::size_t>(drill.FCharPos - 1)];
      const bool wrong = wrongEvery > 0 && ++n % wrongEvery == 0;
      const auto t0 = std::chrono::steady_clock::now();
      drill.JudgeKey(wrong ? '#' : expected);
      const auto t1 = std::chrono::steady_clock::now();
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    QCoreApplication::processEvents();
  }
  return Summarise(std::move(us));
}

void Print(const char* name, const Figures& f) {
  std::printf("%-34s keys %6zu  median %7.1f us  p99 %7.1f us  max %8.1f us  %s\n", name, f.keys, f.median, f.p99,
              f.max, f.p99 <= 1000.0 ? "(p99 <= 1 ms)" : "(p99 ABOVE 1 ms)");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();
  TempDataFolder folder;
  SetDefaultSettings(QSize(1024, 768));
  RewriteFontName();
  Settings.SoundOn = 1;

  std::string sentence;
  const std::string words = "The quick brown fox jumps over the lazy dog while 42 cats watch. ";
  while (sentence.size() < 199) sentence += words;
  sentence.resize(199);
  sentence += '.';
  const std::string japanese = codepage::FromUnicode(QStringLiteral("速い茶色の狐がのろまな犬を飛び越える。")).value();
  const QString path = folder.write(QStringLiteral("bench.txt"), japanese + "\r\n" + sentence + "\r\n\r\n");

  benchsupport::TShownDrill shown;
  TDrill& drill = shown.drill;
  const TDrillView& view = shown.view;
  drill.LoadLesson(path);
  if (!drill.HasLesson() || drill.FEnglish.size() != 200) {
    std::fprintf(stderr, "lesson did not load\n");
    return 1;
  }
  Run(drill, 5, 0);  // warm the glyph caches

  std::printf("Write drill, 200-character sentence, %dx%d display, font %s %d pt\n", view.width(), view.height(),
              qPrintable(DrillFontFamily()), Settings.FontSize);
  Print("right keys, English shown", Run(drill, 60, 0));
  shown.host.englishShown = false;
  Print("right keys, English masked", Run(drill, 60, 0));
  shown.host.englishShown = true;
  Print("right and wrong keys (1 in 5)", Run(drill, 50, 5));
  return 0;
}
