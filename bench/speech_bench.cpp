// Speech engine figures: time from a speak request to its first synthesised
// sample in the speech stream (the sound output takes it from there), for the
// first English sentence (flite opened then), later ones and a long Listen & Read
// text; synthesis speed as a multiple of real time; resident memory before and after
// flite's first use; and how long MeCab takes to open.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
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

double ResidentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return -1;
}

bool FliteMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libflite");
}

// The words as the wrapper marks them, after the tags of a full-text utterance.
QString Utterance(const QStringList& words) {
  QString out = QStringLiteral("\\Pau=800\\\\Spd=120\\\\Pit=130\\\\Mrk=0\\");
  for (qsizetype i = 0; i < words.size(); ++i) out += words[i] + QStringLiteral("\\Mrk=%1\\").arg(i + 1);
  return out + QStringLiteral("\\Mrk=10000\\");
}

const QStringList kSentence = QStringLiteral("I am going to the station to meet my friend this afternoon.").split(u' ');

// A text of `count` words in sentences of six to fifteen.
QStringList LongText(int count) {
  const QStringList sentences = {
      QStringLiteral("The weather was so nice that we went for a walk along the river."),
      QStringLiteral("She has lived in Tokyo for ten years."),
      QStringLiteral("Could you tell me the way to the library, please?"),
      QStringLiteral("My brother bought a new car last week and drove it to the sea."),
  };
  QStringList words;
  for (int i = 0; words.size() < count; ++i) words += sentences[i % sentences.size()].split(u' ');
  return words.mid(0, count);
}

// Milliseconds from the speak call until the stream holds sound beyond the lead pause;
// the synthesis waits for the player, so it is timed as it runs, then stopped.
double FirstSoundOfLongText(speechengine::SpeechEngine& engine, const speechengine::VoiceMode& mode,
                            const QString& text) {
  engine.StopAll();
  const std::uint64_t lead = static_cast<std::uint64_t>(sound::kSampleRate) * 800 / 1000;
  const std::uint64_t from = engine.Stream().WritePos();
  const auto start = Clock::now();
  engine.Speak(mode, text);
  while (engine.Stream().WritePos() <= from + lead && Clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::yield();
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  engine.StopAll();
  engine.WaitSynthesised(std::chrono::seconds(10));
  return ms;
}

void MeasureLongText(speechengine::SpeechEngine& engine, const char* label, const speechengine::VoiceMode& mode) {
  const QString text = Utterance(LongText(600));
  std::vector<double> first;
  for (int i = 0; i < 11; ++i) first.push_back(FirstSoundOfLongText(engine, mode, text));
  std::printf("%-9s Listen & Read, 600 words: first sound median %6.2f ms, max %6.2f ms (target <= 50 ms)\n", label,
              Median(first), *std::max_element(first.begin(), first.end()));
}

void Measure(speechengine::SpeechEngine& engine, const char* label, const speechengine::VoiceMode& mode, const QString& text,
             double coldTarget = 150, double laterTarget = -1) {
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
  std::printf("%-9s first sound: median %6.2f ms, max %6.2f ms", label, Median(first),
              *std::max_element(first.begin(), first.end()));
  if (laterTarget > 0) std::printf(" (target <= %.0f ms)", laterTarget);
  std::printf(", first request %6.2f ms (target <= %.0f ms)\n", cold, coldTarget);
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
  const auto* eric = Mode(*engine, "Eric");
  const auto* naoko = Mode(*engine, "Naoko");
  const double residentAtStart = ResidentMb();
  std::printf("flite loaded at start: %s; resident after the engine's start %.1f MB\n", FliteMapped() ? "yes" : "no",
              residentAtStart);
  if (peter) {
    // The first English sentence opens flite and the voice (F4 on a 12-word problem).
    engine->Speak(*peter, Utterance(kSentence));
    engine->WaitSynthesised(std::chrono::seconds(30));
    engine->StopAll();
    const double cold = engine->LastTiming().firstSoundMs;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the worker has gone idle
    std::printf("resident after the first English sentence %.1f MB: %+.1f MB (target <= +8 MB)\n", ResidentMb(),
                ResidentMb() - residentAtStart);
    std::printf("Peter (flite rms), F4 12 words, first use: %.2f ms (target <= 150 ms)\n", cold);
    // Later F4s: the same sentence and others of the same length.
    Measure(*engine, "Peter (flite rms), F4 12 words", *peter, Utterance(kSentence), 150, 30);
    for (const char* other : {"Could you tell me how long it takes to walk to the museum?",
                              "We decided to stay at home because it was raining so hard."}) {
      Measure(*engine, "Peter, another 12 words", *peter, Utterance(QString::fromLatin1(other).split(u' ')), 150, 30);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::printf("resident after %d English sentences %.1f MB: %+.1f MB (target <= +8 MB)\n", 64, ResidentMb(),
                ResidentMb() - residentAtStart);
    Measure(*engine, "Peter, 'This is a pen.'", *peter,
            QStringLiteral("\\Spd=120\\\\Pit=130\\\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\"));
    // At 50 words a minute the pauses grow; 210 Hz is the dialog's highest pitch.
    Measure(*engine, "Peter high, slow", *peter,
            QStringLiteral("\\Spd=50\\\\Pit=210\\\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\"));
    MeasureLongText(*engine, "Peter", *peter);
  }
  for (const char* name : {"Keith", "Sarah", "Alan"}) {
    if (const auto* mode = Mode(*engine, name)) {
      Measure(*engine, (std::string(name) + " (flite), F4 12 words").c_str(), *mode, Utterance(kSentence), 150, 30);
    }
  }
  if (eric) {
    Measure(*engine, "Eric (espeak-ng), F4 12 words", *eric, Utterance(kSentence), 150, 30);
    // Above the voice's own range the sound is resampled; at 50 words a minute the pauses grow.
    Measure(*engine, "Eric resampled, slow", *eric,
            QStringLiteral("\\Spd=50\\\\Pit=210\\\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\"));
    MeasureLongText(*engine, "Eric", *eric);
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
