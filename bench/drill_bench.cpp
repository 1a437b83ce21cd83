// Time per typed key in the Write drill: JudgeKey with its repaint of the drill
// display (into the picture and onto the screen), for a 200-character sentence.
// With an X display there (DISPLAY set) the figures are taken once more on it, in a
// second run of this program: from the key event to the end of its paint and the
// flush of the window's picture to the server.

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "benchsupport.h"
#include "main/commandline.h"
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

// Delivers each key as a key event to the display, the way the window hands it on.
class TKeyFeeder : public QObject {
 public:
  explicit TKeyFeeder(TDrill& drill) : drill_(drill) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1) drill_.TypeCharacter(static_cast<char>(text[0].unicode()));
    return true;
  }

 private:
  TDrill& drill_;
};

// As Run, each key a key event sent to the view.
Figures RunKeyEvents(TDrill& drill, QWidget& view, int rounds, int wrongEvery) {
  TKeyFeeder feeder(drill);
  view.installEventFilter(&feeder);
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(rounds) * 260);
  for (int r = 0; r < rounds; ++r) {
    drill.SetProblem(drill.FProblemIndex);
    QCoreApplication::processEvents();
    int n = 0;
    while (!drill.Finished()) {
      const char expected = drill.FEnglish[static_cast<std::size_t>(drill.FCharPos - 1)];
      const bool wrong = wrongEvery > 0 && ++n % wrongEvery == 0;
      const char c = wrong ? '#' : expected;
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar::fromLatin1(c)));
      const auto t0 = std::chrono::steady_clock::now();
      QCoreApplication::sendEvent(&view, &key);
      const auto t1 = std::chrono::steady_clock::now();
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    QCoreApplication::processEvents();
  }
  view.removeEventFilter(&feeder);
  return Summarise(std::move(us));
}

void PrintOnX(const char* name, const Figures& f) {
  std::printf("%-34s keys %6zu  median %7.1f us  p99 %7.1f us  max %8.1f us  %s\n", name, f.keys, f.median, f.p99,
              f.max, f.median <= 250.0 ? "(median <= 0.25 ms)" : "(median ABOVE 0.25 ms)");
}

void Print(const char* name, const Figures& f) {
  std::printf("%-34s keys %6zu  median %7.1f us  p99 %7.1f us  max %8.1f us  %s\n", name, f.keys, f.median, f.p99,
              f.max, f.p99 <= 1000.0 ? "(p99 <= 1 ms)" : "(p99 ABOVE 1 ms)");
}

}  // namespace

int main(int argc, char** argv) {
  const bool onX = argc > 1 && std::string_view(argv[1]) == "--on-x";
  // The picture goes to the X server as the program sends it.
  commandline::UsePlainImageRequests();
  if (onX)
    qputenv("QT_QPA_PLATFORM", "xcb");
  else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();
  TempDataFolder folder;
  TSettings settings;
  SetDefaultSettings(settings, QSize(1024, 768));
  RewriteFontName(settings);
  settings.SetSoundOn(1);

  std::string sentence;
  const std::string words = "The quick brown fox jumps over the lazy dog while 42 cats watch. ";
  while (sentence.size() < 199) sentence += words;
  sentence.resize(199);
  sentence += '.';
  const std::string japanese = codepage::FromUnicode(QStringLiteral("速い茶色の狐がのろまな犬を飛び越える。")).value();
  const QString path = folder.write(QStringLiteral("bench.txt"), japanese + "\r\n" + sentence + "\r\n\r\n");

  benchsupport::TShownDrill shown(settings);
  TDrill& drill = shown.drill;
  const TDrillView& view = shown.view;
  drill.LoadLesson(path);
  if (!drill.HasLesson() || drill.FEnglish.size() != 200) {
    std::fprintf(stderr, "lesson did not load\n");
    return 1;
  }
  Run(drill, 5, 0);  // warm the glyph caches

  if (onX) {
    QWidget& shownView = shown.view;
    std::printf("On X (%s), key event to the end of its paint and flush:\n", qgetenv("DISPLAY").constData());
    PrintOnX("right keys, English shown", RunKeyEvents(drill, shownView, 60, 0));
    shown.host.englishShown = false;
    PrintOnX("right keys, English masked", RunKeyEvents(drill, shownView, 60, 0));
    shown.host.englishShown = true;
    PrintOnX("right and wrong keys (1 in 5)", RunKeyEvents(drill, shownView, 50, 5));
    return 0;
  }

  std::printf("Write drill, 200-character sentence, %dx%d display, font %s %d pt\n", view.width(), view.height(),
              qPrintable(DrillFontFamily(settings)), settings.FontSize());
  Print("right keys, English shown", Run(drill, 60, 0));
  shown.host.englishShown = false;
  Print("right keys, English masked", Run(drill, 60, 0));
  shown.host.englishShown = true;
  Print("right and wrong keys (1 in 5)", Run(drill, 50, 5));
  std::fflush(stdout);
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
    // The platform is chosen once per process: the X figures come from a second run.
    const int status = QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--on-x")});
    if (status != 0) std::printf("on X: no figures (exit %d)\n", status);
  }
  return 0;
}
