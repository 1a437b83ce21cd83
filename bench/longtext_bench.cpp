// Costs that must grow no faster than the text: a key in the Write drill and in the
// Listen & Read memo on a line of 100,000 characters, and the lossy conversion of
// a text full of characters code page 932 cannot hold.

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "benchsupport.h"
#include "platform/fonts/fontsubst.h"
#include "reading/readingmemo.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

using benchsupport::Clock;
using benchsupport::MsSince;
using benchsupport::TTimings;
constexpr int kLineCharacters = 100000;
constexpr double kKeyTargetMs = 16.0;

void PrintKeys(const char* name, const TTimings& f) {
  std::printf("%-44s keys %4zu  median %8.2f ms  max %8.2f ms  (target: max <= %.0f ms) %s\n", name, f.count, f.median,
              f.max, kKeyTargetMs, f.max <= kKeyTargetMs ? "met" : "MISSED");
}

// A Japanese sentence of n characters, as the learner's file holds it.
QString JapaneseLine(int n) {
  const QString words = QStringLiteral("速い茶色の狐がのろまな犬を飛び越える。日本語の長い文です、");
  QString line;
  line.reserve(n);
  while (line.size() < n) line += words;
  line.truncate(n);
  return line;
}

// Keys typed into the drill: right ones, a wrong one now and then, at the start, in
// the middle and near the end of the English sentence, below a Japanese sentence.
TTimings DrillKeys(TSettings& settings, TempDataFolder& folder, int japaneseCharacters, int englishCharacters) {
  std::string english;
  const std::string words = "The quick brown fox jumps over the lazy dog. ";
  while (english.size() < static_cast<std::size_t>(englishCharacters)) english += words;
  english.resize(static_cast<std::size_t>(englishCharacters) - 1);
  // A blank typed last would repeat the problem, which is not a typing key.
  english += '.';
  const std::string japanese = codepage::FromUnicode(JapaneseLine(japaneseCharacters)).value();
  const QString path = folder.write(QStringLiteral("long.txt"), japanese + "\r\n" + english + "\r\n\r\n");

  benchsupport::TShownDrill shown(settings);
  TDrill& drill = shown.drill;
  drill.LoadLesson(path);
  if (!drill.HasLesson()) {
    std::fprintf(stderr, "the long lesson did not load\n");
    std::exit(1);
  }
  std::vector<double> ms;
  for (const int start : {0, englishCharacters / 2, englishCharacters - 80}) {
    // Jump there as hints would, without timing it.
    while (drill.FCharPos - 1 < start) drill.FTyped += drill.FEnglish[static_cast<std::size_t>(drill.FCharPos++ - 1)];
    for (int k = 0; k < 60 && !drill.Finished(); ++k) {
      const char expected = drill.FEnglish[static_cast<std::size_t>(drill.FCharPos - 1)];
      const auto t0 = Clock::now();
      drill.JudgeKey(k % 7 == 6 ? '#' : expected);
      QCoreApplication::processEvents();
      ms.push_back(MsSince(t0));
    }
  }
  return benchsupport::Summarise(std::move(ms));
}

// Caret keys in the Listen & Read memo holding one line of 100,000 Japanese characters.
TTimings MemoKeys(int characters) {
  TReadingMemo memo;
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(16);
  memo.setFont(font);
  memo.resize(500, 240);
  memo.show();
  memo.SetReadingText(JapaneseLine(characters));
  memo.setFocus();
  QCoreApplication::processEvents();
  std::vector<double> ms;
  const int keys[] = {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down, Qt::Key_PageDown,
                      Qt::Key_End,   Qt::Key_Up,    Qt::Key_A,    Qt::Key_Home, Qt::Key_PageUp};
  for (int round = 0; round < 6; ++round) {
    for (const int key : keys) {
      const auto t0 = Clock::now();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
      QApplication::sendEvent(&memo, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
      QApplication::sendEvent(&memo, &release);
      QCoreApplication::processEvents();
      ms.push_back(MsSince(t0));
    }
  }
  return benchsupport::Summarise(std::move(ms));
}

// FromUnicodeLossy on a text of n characters, every other one outside code page 932.
double LossyMs(int n) {
  QString text;
  text.reserve(n);
  for (int i = 0; i < n; ++i) text += (i % 2 == 0) ? QChar(u'\u00E9') : QChar(u'a');
  const auto t0 = Clock::now();
  const std::string bytes = codepage::FromUnicodeLossy(text);
  const double ms = MsSince(t0);
  if (bytes.size() != static_cast<std::size_t>(n)) std::fprintf(stderr, "lossy conversion lost characters\n");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fontsubst::RegisterFontSubstitutions();
  TempDataFolder folder;
  TSettings settings;
  SetDefaultSettings(settings, QSize(1024, 768));
  RewriteFontName(settings);

  const double small = LossyMs(32000);
  const double large = LossyMs(320000);
  std::printf("%-44s %8.2f ms  (16,000 unconvertible characters; target <= 10 ms) %s\n", "lossy conversion, 32,000 chars",
              small, small <= 10.0 ? "met" : "MISSED");
  std::printf("%-44s %8.2f ms  (ratio to ten times less %.1f; target: linear, <= 20) %s\n",
              "lossy conversion, 320,000 chars", large, large / std::max(small, 0.001),
              large / std::max(small, 0.001) <= 20.0 ? "met" : "MISSED");

  PrintKeys("drill key, 100,000-character lines", DrillKeys(settings, folder, kLineCharacters, kLineCharacters));
  PrintKeys("memo caret key, 100,000-character line", MemoKeys(kLineCharacters));
  // The case met in the field: 10 MB of Japanese on one line.
  PrintKeys("drill key, 10 MB Japanese line", DrillKeys(settings, folder, 5000000, 200));
  PrintKeys("memo caret key, 10 MB Japanese line", MemoKeys(5000000));
  return 0;
}
