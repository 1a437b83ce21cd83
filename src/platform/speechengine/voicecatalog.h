#pragma once
// The voice modes the program offers, built from the installed espeak-ng voices.
// Each mode has a name of its own, a Windows language identifier and a mode
// identifier (a GUID derived from the name, the same in every run).

#include <QString>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace speechengine {

// Median pitch in Hz of a voice at espeak-ng pitch settings 0..99, measured by
// synthesising a sentence at each setting and taking the median of the voiced
// frames' fundamental frequency.
struct PitchTable {
  std::array<std::pair<int, double>, 10> points;  // (setting, Hz), both increasing
};

// The espeak-ng pitch setting (0..99) at which the voice's median pitch is `hz`;
// clamped at both ends of the table.
int PitchSetting(const PitchTable& table, int hz);

struct VoiceMode {
  QString name;
  int languageId = 0;       // 1041 Japanese, 1033 English (US), 2057 English (UK), ...
  QString modeId;           // GUID text without braces
  std::string language;     // espeak-ng voice (language) name, e.g. "ja", "en-us"
  std::string variant;      // espeak-ng variant, e.g. "f2"; empty for the voice's own
  bool japanese = false;    // Japanese text is read through the morphological analyser
  const PitchTable* pitch = nullptr;

  // The name to select the voice by ("ja+f2").
  std::string EspeakName() const;
  // The voice that speaks Latin words inside this mode's text: this mode itself,
  // or for a Japanese mode the US English voice with the same variant.
  std::string LatinEspeakName() const;
  const PitchTable& LatinPitch() const;
};

// The mode identifier for a mode name.
QString ModeIdForName(const QString& name);

// The modes whose espeak-ng language is among `installedLanguages` (lower case
// language names as espeak-ng lists them), numbered in list order from 1: first
// "Naoko" (Japanese, female) and "Peter" (US English), then further modes.
std::vector<VoiceMode> BuildVoiceModes(const std::vector<std::string>& installedLanguages);

// The mode whose identifier is `modeId`, with or without braces, case-insensitive;
// nullptr when none.
const VoiceMode* FindModeById(const std::vector<VoiceMode>& modes, const QString& modeId);

}  // namespace speechengine
