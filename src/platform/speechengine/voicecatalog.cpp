#include "platform/speechengine/voicecatalog.h"

#include <QUuid>
#include <algorithm>
#include <cmath>

namespace speechengine {

namespace {

// Measured on espeak-ng 1.51 (22050 Hz). The plain voices of the different
// languages share the default male pitch; the female variants lie higher.
const PitchTable kMalePitch{{{{0, 62}, {11, 67}, {22, 73}, {33, 81}, {44, 90},
                              {55, 101}, {66, 114}, {77, 127}, {88, 145}, {99, 165}}}};
const PitchTable kFemale2Pitch{{{{0, 118}, {11, 130}, {22, 141}, {33, 155}, {44, 174},
                                 {55, 193}, {66, 216}, {77, 245}, {88, 276}, {99, 311}}}};
const PitchTable kFemale3Pitch{{{{0, 130}, {11, 142}, {22, 154}, {33, 168}, {44, 184},
                                 {55, 205}, {66, 227}, {77, 253}, {88, 284}, {99, 317}}}};

const PitchTable& TableForVariant(const std::string& variant) {
  if (variant == "f2") return kFemale2Pitch;
  if (variant == "f3") return kFemale3Pitch;
  return kMalePitch;
}

struct ModeRow {
  const char* name;
  const char* language;
  const char* variant;
  int languageId;
};

// The order here is the mode order.
const ModeRow kModes[] = {
    {"Naoko", "ja", "f2", 1041},     {"Peter", "en-us", "", 1033},
    {"Kenji", "ja", "", 1041},       {"Mary", "en-us", "f3", 1033},
    {"Oliver", "en-gb", "", 2057},   {"Emily", "en-gb", "f3", 2057},
    {"Hans", "de", "", 1031},        {"Amelie", "fr-fr", "f3", 1036},
    {"Lucia", "es", "f3", 3082},     {"Marco", "it", "", 1040},
};

// Namespace of the mode identifiers; fixed so that identifiers stay the same.
const QUuid kModeNamespace("{6f1c2a4e-93b7-5d08-a1e2-7c4b9d3f0a55}");

}  // namespace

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
  return variant.empty() ? language : language + "+" + variant;
}

std::string VoiceMode::LatinEspeakName() const {
  if (!japanese) return EspeakName();
  return variant.empty() ? std::string("en-us") : "en-us+" + variant;
}

const PitchTable& VoiceMode::LatinPitch() const { return TableForVariant(variant); }

QString ModeIdForName(const QString& name) {
  return QUuid::createUuidV5(kModeNamespace, name).toString(QUuid::WithoutBraces).toUpper();
}

std::vector<VoiceMode> BuildVoiceModes(const std::vector<std::string>& installedLanguages) {
  std::vector<VoiceMode> modes;
  for (const ModeRow& row : kModes) {
    if (std::find(installedLanguages.begin(), installedLanguages.end(), row.language) ==
        installedLanguages.end()) {
      continue;
    }
    VoiceMode mode;
    mode.name = QString::fromLatin1(row.name);
    mode.languageId = row.languageId;
    mode.modeId = ModeIdForName(mode.name);
    mode.language = row.language;
    mode.variant = row.variant;
    mode.japanese = row.languageId == 1041;
    mode.pitch = &TableForVariant(mode.variant);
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
