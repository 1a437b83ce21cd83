#pragma once
// The voice modes the program offers, built from the installed espeak-ng and flite voices.
// Each mode has a name of its own, a Windows language identifier and a mode
// identifier (a GUID derived from the name, the same in every run).

#include <QString>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace speechengine {

// Median pitch in Hz of a voice at its pitch settings (espeak-ng's 0..99, flite's
// target mean in Hz), measured by synthesising a sentence at each setting and taking
// the median of the voiced frames' fundamental frequency.
struct PitchTable {
  std::array<std::pair<int, double>, 10> points;  // (setting, Hz), both increasing
};

// The pitch setting at which the voice's median pitch is `hz`;
// clamped at both ends of the table.
int PitchSetting(const PitchTable& table, int hz);

// espeak-ng's rates, in words per minute.
constexpr int kEspeakMinRate = 80;
constexpr int kEspeakMaxRate = 450;
// The slowest speed made (by pauses), and the largest factor of resampling.
constexpr int kSlowestRate = 20;
constexpr double kMaxShift = 1.5;
// espeak-ng's word gap (its units) that adds the time of one word spoken at its slowest rate.
constexpr double kGapUnitsPerWord = 20.0;

// How a voice speaks at a speed (words per minute) and a median pitch (Hz; 0 for the
// voice's own): espeak-ng's rate, pitch setting and word gap, and the factor by which
// the synthesised sound is resampled (above 1 it plays faster and higher). Pitches
// beyond the voice's table are reached by resampling, with the rate made up for it;
// speeds below espeak-ng's slowest rate by longer pauses between the words.
struct SpeakingPlan {
  int rate = 175;
  int pitch = 50;
  int wordGap = 0;
  double shift = 1.0;
};
SpeakingPlan PlanSpeaking(const PitchTable& table, int wordsPerMinute, int hz);

enum class SpeechEngineKind { Espeak, Flite };

// The slowest speed flite speaks by stretching; slower speeds add pauses between words.
constexpr int kFliteMinRate = 80;
constexpr int kFliteMaxRate = 450;

// How a flite voice speaks at a speed (words per minute) and a median pitch (Hz; 0 for
// the voice's own): the duration stretch, the target mean pitch (0: the voice's own)
// and the silence added before every word but the first.
struct FlitePlan {
  double stretch = 1.0;
  int f0Mean = 0;
  double wordGapSeconds = 0;
};

struct VoiceMode;
FlitePlan PlanFlite(const VoiceMode& mode, int wordsPerMinute, int hz);

struct VoiceMode {
  QString name;
  QString description;      // for the learner: engine, voice, accent and sex
  SpeechEngineKind engine = SpeechEngineKind::Espeak;
  int languageId = 0;       // 1041 Japanese, 1033 English (US), 2057 English (UK), ...
  QString modeId;           // GUID text without braces
  std::string language;     // espeak-ng language, e.g. "ja", "en-us", "en-gb"
  std::string voice;        // espeak-ng voice name, e.g. "ja", "en-us", "en"
  std::string variant;      // espeak-ng variant, e.g. "f2"; empty for the voice's own
  bool japanese = false;    // Japanese text is read through the morphological analyser
  const PitchTable* pitch = nullptr;
  std::string fliteVoice;   // flite voice, e.g. "rms" (flite modes only)
  double naturalRate = 0;   // flite: words per minute at a stretch of 1, pauses included

  // The name to select the voice by ("ja+f2").
  std::string EspeakName() const;
  // The voice that speaks Latin words inside this mode's text: this mode itself,
  // or for a Japanese mode the US English voice with the same variant.
  std::string LatinEspeakName() const;
  // The pitch table of the voice that speaks Latin words.
  const PitchTable& LatinPitch() const;
};

// The mode identifier for a mode name.
QString ModeIdForName(const QString& name);

// The modes whose espeak-ng language is among `installedLanguages` (lower case
// language names as espeak-ng lists them) or whose flite voice is among
// `fliteVoices`, numbered in list order from 1: first "Naoko" (Japanese, female) and
// "Peter" (US English, flite rms), then further modes.
std::vector<VoiceMode> BuildVoiceModes(const std::vector<std::string>& installedLanguages,
                                       const std::vector<std::string>& fliteVoices);

// The flite voices the catalogue knows, in mode order.
std::vector<std::string> KnownFliteVoices();

// The mode whose identifier is `modeId`, with or without braces, case-insensitive;
// nullptr when none.
const VoiceMode* FindModeById(const std::vector<VoiceMode>& modes, const QString& modeId);

}  // namespace speechengine
