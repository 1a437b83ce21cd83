// Speech engine figures: time from a speak request to its first synthesised
// sample in the speech stream (the sound output takes it from there), synthesis
// speed as a multiple of real time, and how long MeCab takes to open.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/sound/audiomixer.h"
#include "platform/speechengine/japanesereader.h"
#include "platform/speechengine/speechengine.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

const speechengine::VoiceMode* Mode(speechengine::SpeechEngine& engine, const char* name) {
  for (const auto& m : engine.Modes()) {
    if (m.name == QLatin1String(name)) return &m;
  }
  return nullptr;
}

void Measure(speechengine::SpeechEngine& engine, const char* label, const speechengine::VoiceMode& mode, const QString& text) {
  std::vector<double> first, speed;
  double cold = -1;
  for (int i = 0; i < 21; ++i) {
    engine.Speak(mode, text);
    engine.WaitSynthesised(std::chrono::seconds(30));
    const speechengine::SynthesisTiming t = engine.LastTiming();
    engine.StopAll();
    if (i == 0) {
      cold = t.firstSoundMs;
      continue;
    }
    first.push_back(t.firstSoundMs);
    const double audioMs = 1000.0 * static_cast<double>(t.samples) / sound::kSampleRate;
    speed.push_back(audioMs / std::max(t.synthesisMs, 1e-3));
  }
  std::printf("%-9s first sound: median %6.2f ms, max %6.2f ms, first request %6.2f ms (target <= 150 ms)\n", label,
              Median(first), *std::max_element(first.begin(), first.end()), cold);
  std::printf("%-9s synthesis speed: median %6.0fx real time, min %6.0fx (target >= 20x)\n", label, Median(speed),
              *std::min_element(speed.begin(), speed.end()));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const auto start = Clock::now();
  std::string error;
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  if (!engine) {
    std::printf("speech engine unavailable: %s\n", error.c_str());
    return 1;
  }
  std::printf("engine start (espeak-ng, voices): %.2f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  std::printf("MeCab open at start: %s\n", engine->MecabOpenMs() < 0 ? "no (opened when Japanese is first read)" : "yes");
  std::vector<double> opens;
  for (int i = 0; i < 10; ++i) {
    const auto t = Clock::now();
    speechengine::JapaneseReader reader;
    opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    if (!reader.Ok()) std::printf("MeCab did not open\n");
  }
  std::printf("MeCab open, later: median %.3f ms\n", Median(opens));

  sound::ManualAudioSink sink;  // nothing is played; the stream is emptied after each request
  engine->AttachOutput(&sink.Mixer());
  const auto* peter = Mode(*engine, "Peter");
  const auto* naoko = Mode(*engine, "Naoko");
  if (peter) {
    Measure(*engine, "English", *peter,
            QStringLiteral("\\Spd=120\\\\Pit=130\\\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\"));
    // Above the voice's own range the sound is resampled; at 50 words a minute the pauses grow.
    Measure(*engine, "English resampled, slow", *peter,
            QStringLiteral("\\Spd=50\\\\Pit=210\\\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\"));
  }
  if (naoko) {
    QString marked = QStringLiteral("\\Spd=120\\\\Pit=130\\\\Mrk=0\\");
    const QString text = QStringLiteral("東京駅で新しい本を買いました。");
    for (qsizetype i = 0; i < text.size(); ++i) marked += text[i] + QStringLiteral("\\Mrk=%1\\").arg(i + 1);
    Measure(*engine, "Japanese", *naoko, marked + QStringLiteral("\\Mrk=10000\\"));
    std::printf("MeCab open inside the engine, at the first Japanese reading: %.3f ms\n", engine->MecabOpenMs());
  }
  engine->AttachOutput(nullptr);
  return 0;
}
