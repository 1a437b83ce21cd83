#include "platform/speechengine/voicecatalog.h"

#include <QUuid>
#include <algorithm>
#include <cmath>

namespace speechengine {

namespace {

// Measured on espeak-ng 1.51 (22050 Hz) through this engine, with the tests' estimator:
// the median pitch of two marked sentences, as the program sends them, at the settings
// 0, 11, ... 99 (espeak-ng's whole range), per voice.
const PitchTable kEnglishMale{{{{0, 61}, {11, 67}, {22, 73}, {33, 80}, {44, 90},
                                {55, 100}, {66, 113}, {77, 127}, {88, 144}, {99, 164}}}};
const PitchTable kEnglishF2{{{{0, 115}, {11, 127}, {22, 140}, {33, 155}, {44, 172},
                              {55, 192}, {66, 216}, {77, 242}, {88, 276}, {99, 311}}}};
const PitchTable kEnglishF3{{{{0, 129}, {11, 140}, {22, 152}, {33, 167}, {44, 184},
                              {55, 202}, {66, 226}, {77, 251}, {88, 281}, {99, 302}}}};
const PitchTable kJapaneseMale{{{{0, 66}, {11, 72}, {22, 80}, {33, 88}, {44, 96},
                                 {55, 106}, {66, 119}, {77, 133}, {88, 150}, {99, 171}}}};
const PitchTable kJapaneseF2{{{{0, 128}, {11, 140}, {22, 152}, {33, 166}, {44, 182},
                               {55, 204}, {66, 225}, {77, 253}, {88, 283}, {99, 320}}}};
const PitchTable kEuropeanMale{{{{0, 64}, {11, 70}, {22, 76}, {33, 83}, {44, 93},
                                 {55, 104}, {66, 116}, {77, 130}, {88, 148}, {99, 167}}}};
const PitchTable kFrenchF3{{{{0, 132}, {11, 143}, {22, 154}, {33, 168}, {44, 185},
                             {55, 204}, {66, 225}, {77, 251}, {88, 283}, {99, 306}}}};
const PitchTable kSpanishF3{{{{0, 152}, {11, 160}, {22, 172}, {33, 184}, {44, 200},
                              {55, 218}, {66, 245}, {77, 269}, {88, 294}, {99, 329}}}};

// flite 2.2 (16 kHz) through the same estimator, at a stretch of 150 words per minute:
// the median pitch heard at target means 70, 90, ... 250 Hz.
const PitchTable kFliteRms{{{{70, 68}, {90, 86}, {110, 106}, {130, 126}, {150, 147},
                             {170, 167}, {190, 186}, {210, 205}, {230, 225}, {250, 242}}}};
const PitchTable kFliteKal16{{{{70, 72}, {90, 88}, {110, 107}, {130, 129}, {150, 150},
                               {170, 168}, {190, 190}, {210, 213}, {230, 235}, {250, 254}}}};
const PitchTable kFliteSlt{{{{70, 65}, {90, 84}, {110, 104}, {130, 122}, {150, 143},
                             {170, 162}, {190, 182}, {210, 203}, {230, 222}, {250, 239}}}};
const PitchTable kFliteAwb{{{{70, 65}, {90, 80}, {110, 99}, {130, 119}, {150, 140},
                             {170, 158}, {190, 180}, {210, 200}, {230, 219}, {250, 239}}}};

const PitchTable& TableFor(const std::string& voice, const std::string& variant) {
  if (voice == "ja") return variant == "f2" ? kJapaneseF2 : kJapaneseMale;
  if (voice == "fr") return kFrenchF3;
  if (voice == "es") return kSpanishF3;
  if (voice == "en-us" || voice == "en") {
    if (variant == "f2") return kEnglishF2;
    if (variant == "f3") return kEnglishF3;
    return kEnglishMale;
  }
  return kEuropeanMale;
}

struct ModeRow {
  const char* name;
  SpeechEngineKind engine;
  const char* language;  // espeak-ng: as it lists the voice's languages; flite: its voice
  const char* voice;     // the name espeak-ng selects the voice by
  const char* variant;
  int languageId;
  const char* description;
};

struct FliteRow {
  const char* voice;
  const PitchTable* pitch;
  double naturalRate;  // measured over two dozen textbook sentences, pauses included
};

// Every flite voice is US English. kal (8 kHz) is left out: it is no clearer than espeak-ng.
const FliteRow kFliteVoices[] = {
    {"rms", &kFliteRms, 171}, {"kal16", &kFliteKal16, 215}, {"slt", &kFliteSlt, 192}, {"awb", &kFliteAwb, 192}};

constexpr auto E = SpeechEngineKind::Espeak;
constexpr auto F = SpeechEngineKind::Flite;

// The order here is the mode order. "Peter", the English voice of a new settings
// file, is the clearest flite voice at the default speed and pitch.
// espeak-ng selects British English and French by "en" and "fr": "en-gb" and "fr-fr"
// name languages, not voices.
const ModeRow kModes[] = {
    {"Naoko", E, "ja", "ja", "f2", 1041, "espeak-ng ja (日本語・女性)"},
    {"Peter", F, "rms", "", "", 1033, "flite rms (米国・男性)"},
    {"Kenji", E, "ja", "ja", "", 1041, "espeak-ng ja (日本語・男性)"},
    {"Keith", F, "kal16", "", "", 1033, "flite kal16 (米国・男性)"},
    {"Sarah", F, "slt", "", "", 1033, "flite slt (米国・女性)"},
    {"Alan", F, "awb", "", "", 1033, "flite awb (スコットランドなまり・男性)"},
    {"Eric", E, "en-us", "en-us", "", 1033, "espeak-ng en-us (米国・男性)"},
    {"Mary", E, "en-us", "en-us", "f3", 1033, "espeak-ng en-us (米国・女性)"},
    {"Oliver", E, "en-gb", "en", "", 2057, "espeak-ng en (英国・男性)"},
    {"Emily", E, "en-gb", "en", "f3", 2057, "espeak-ng en (英国・女性)"},
    {"Hans", E, "de", "de", "", 1031, "espeak-ng de (ドイツ語・男性)"},
    {"Amelie", E, "fr-fr", "fr", "f3", 1036, "espeak-ng fr (フランス語・女性)"},
    {"Lucia", E, "es", "es", "f3", 3082, "espeak-ng es (スペイン語・女性)"},
    {"Marco", E, "it", "it", "", 1040, "espeak-ng it (イタリア語・男性)"},
};

const FliteRow* FindFlite(const std::string& voice) {
  for (const FliteRow& row : kFliteVoices) {
    if (voice == row.voice) return &row;
  }
  return nullptr;
}

// Namespace of the mode identifiers; fixed so that identifiers stay the same.
const QUuid kModeNamespace("{6f1c2a4e-93b7-5d08-a1e2-7c4b9d3f0a55}");

}  // namespace

SpeakingPlan PlanSpeaking(const PitchTable& table, int wordsPerMinute, int hz) {
  SpeakingPlan plan;
  if (hz > 0) {
    const double lowest = table.points.front().second;
    const double highest = table.points.back().second;
    plan.pitch = PitchSetting(table, hz);
    // Beyond the setting's reach the sound itself is resampled: up from the top, down
    // from the bottom, within a fifth.
    if (hz > highest) plan.shift = std::min(hz / highest, kMaxShift);
    if (hz < lowest) plan.shift = std::max(hz / lowest, 1.0 / kMaxShift);
  }
  // Resampling changes the duration by the same factor: the synthesis makes up for it.
  const double rate = std::max(wordsPerMinute, kSlowestRate) / plan.shift;
  plan.rate = static_cast<int>(std::lround(std::clamp(rate, double(kEspeakMinRate), double(kEspeakMaxRate))));
  // Slower than espeak-ng speaks: longer pauses between the words.
  if (rate < kEspeakMinRate) {
    plan.wordGap = static_cast<int>(std::lround((kEspeakMinRate / rate - 1.0) * kGapUnitsPerWord));
  }
  return plan;
}

FlitePlan PlanFlite(const VoiceMode& mode, int wordsPerMinute, int hz) {
  FlitePlan plan;
  if (hz > 0 && mode.pitch) plan.f0Mean = PitchSetting(*mode.pitch, hz);
  const double rate = std::max(wordsPerMinute, kSlowestRate);
  const double stretched = std::clamp(rate, double(kFliteMinRate), double(kFliteMaxRate));
  plan.stretch = mode.naturalRate > 0 ? mode.naturalRate / stretched : 1.0;
  // Slower than stretching goes: each word takes as long as at the target speed.
  if (rate < kFliteMinRate) plan.wordGapSeconds = 60.0 / rate - 60.0 / kFliteMinRate;
  return plan;
}

int PitchSetting(const PitchTable& table, int hz) {
  const auto& p = table.points;
  if (hz <= p.front().second) return p.front().first;
  if (hz >= p.back().second) return p.back().first;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (hz <= p[i].second) {
      const double f = (hz - p[i - 1].second) / (p[i].second - p[i - 1].second);
      return static_cast<int>(std::lround(p[i - 1].first + f * (p[i].first - p[i - 1].first)));
    }
  }
  return p.back().first;
}

std::string VoiceMode::EspeakName() const {
  return variant.empty() ? voice : voice + "+" + variant;
}

std::string VoiceMode::LatinEspeakName() const {
  if (!japanese) return EspeakName();
  return variant.empty() ? std::string("en-us") : "en-us+" + variant;
}

const PitchTable& VoiceMode::LatinPitch() const { return japanese ? TableFor("en-us", variant) : *pitch; }

QString ModeIdForName(const QString& name) {
  return QUuid::createUuidV5(kModeNamespace, name).toString(QUuid::WithoutBraces).toUpper();
}

std::vector<std::string> KnownFliteVoices() {
  std::vector<std::string> voices;
  for (const FliteRow& row : kFliteVoices) voices.emplace_back(row.voice);
  return voices;
}

std::vector<VoiceMode> BuildVoiceModes(const std::vector<std::string>& installedLanguages,
                                       const std::vector<std::string>& fliteVoices) {
  std::vector<VoiceMode> modes;
  for (const ModeRow& row : kModes) {
    const auto& installed = row.engine == F ? fliteVoices : installedLanguages;
    if (std::find(installed.begin(), installed.end(), row.language) == installed.end()) continue;
    VoiceMode mode;
    mode.name = QString::fromLatin1(row.name);
    mode.description = QString::fromUtf8(row.description);
    mode.engine = row.engine;
    mode.languageId = row.languageId;
    mode.modeId = ModeIdForName(mode.name);
    mode.japanese = row.languageId == 1041;
    if (row.engine == F) {
      const FliteRow* flite = FindFlite(row.language);
      mode.language = "en-us";
      mode.fliteVoice = row.language;
      mode.pitch = flite->pitch;
      mode.naturalRate = flite->naturalRate;
    } else {
      mode.language = row.language;
      mode.voice = row.voice;
      mode.variant = row.variant;
      mode.pitch = &TableFor(mode.voice, mode.variant);
    }
    modes.push_back(std::move(mode));
  }
  return modes;
}

const VoiceMode* FindModeById(const std::vector<VoiceMode>& modes, const QString& modeId) {
  QString id = modeId.trimmed();
  if (id.startsWith(u'{') && id.endsWith(u'}')) id = id.mid(1, id.size() - 2);
  for (const VoiceMode& mode : modes) {
    if (mode.modeId.compare(id, Qt::CaseInsensitive) == 0) return &mode;
  }
  return nullptr;
}

}  // namespace speechengine
