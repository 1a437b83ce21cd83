#include <gtest/gtest.h>

#include <QUuid>
#include <map>
#include <set>

#include "platform/speechengine/speechengine.h"
#include "platform/speechengine/texttospeech.h"
#include "platform/speechengine/voicecatalog.h"

namespace {

using namespace speechengine;

std::vector<std::string> AllLanguages() { return {"ja", "en-us", "en-gb", "de", "fr-fr", "es", "it"}; }

TEST(VoiceCatalog, NaokoAndPeterComeFirst) {
  const auto modes = BuildVoiceModes(AllLanguages());
  ASSERT_GE(modes.size(), 2u);
  EXPECT_EQ(modes[0].name, QStringLiteral("Naoko"));
  EXPECT_EQ(modes[0].languageId, 1041);
  EXPECT_EQ(modes[0].EspeakName().substr(0, 3), "ja+");
  EXPECT_TRUE(modes[0].japanese);
  EXPECT_EQ(modes[1].name, QStringLiteral("Peter"));
  EXPECT_EQ(modes[1].languageId, 1033);
  EXPECT_EQ(modes[1].EspeakName(), "en-us");
  EXPECT_FALSE(modes[1].japanese);
  bool british = false;
  std::set<QString> names, ids;
  for (const VoiceMode& m : modes) {
    british = british || m.languageId == 2057;
    names.insert(m.name);
    ids.insert(m.modeId);
  }
  EXPECT_TRUE(british);
  EXPECT_EQ(names.size(), modes.size()) << "every mode has a name of its own";
  EXPECT_EQ(ids.size(), modes.size());
}

TEST(VoiceCatalog, OnlyInstalledLanguagesGiveModes) {
  const auto english = BuildVoiceModes({"en-us"});
  ASSERT_FALSE(english.empty());
  for (const VoiceMode& m : english) EXPECT_EQ(m.language, "en-us");
  EXPECT_EQ(english[0].name, QStringLiteral("Peter"));
  EXPECT_TRUE(BuildVoiceModes({}).empty());
}

TEST(VoiceCatalog, ModeIdentifiersAreStableGuids) {
  const QString id = ModeIdForName(QStringLiteral("Naoko"));
  const QUuid uuid(id);
  EXPECT_FALSE(uuid.isNull());
  EXPECT_EQ(uuid.version(), QUuid::Sha1);
  EXPECT_FALSE(id.contains(u'{'));
  EXPECT_EQ(id, ModeIdForName(QStringLiteral("Naoko")));
  EXPECT_NE(id, ModeIdForName(QStringLiteral("Peter")));
  // Derived from the name alone: the same identifier in every run and version.
  EXPECT_EQ(id, QUuid::createUuidV5(QUuid("{6f1c2a4e-93b7-5d08-a1e2-7c4b9d3f0a55}"), QStringLiteral("Naoko"))
                    .toString(QUuid::WithoutBraces).toUpper());
}

TEST(VoiceCatalog, FindsModesByIdentifierWithOrWithoutBraces) {
  const auto modes = BuildVoiceModes(AllLanguages());
  const QString peter = modes[1].modeId;
  const struct {
    QString id;
    const VoiceMode* expected;
  } cases[] = {
      {peter, &modes[1]},
      {"{" + peter + "}", &modes[1]},
      {"{" + peter.toLower() + "}", &modes[1]},
      {modes[0].modeId, &modes[0]},
      {QStringLiteral("{00000000-0000-0000-0000-000000000000}"), nullptr},
      {QString(), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(FindModeById(modes, c.id), c.expected) << c.id.toStdString();
}

TEST(VoiceCatalog, PitchSettingInvertsTheMeasuredTable) {
  const PitchTable table{{{{0, 100}, {11, 110}, {22, 120}, {33, 130}, {44, 140},
                           {55, 150}, {66, 160}, {77, 170}, {88, 180}, {99, 190}}}};
  const struct {
    int hz;
    int setting;
  } cases[] = {{50, 0}, {100, 0}, {105, 6}, {130, 33}, {185, 94}, {190, 99}, {400, 99}};
  for (const auto& c : cases) EXPECT_EQ(PitchSetting(table, c.hz), c.setting) << c.hz;
  const auto modes = BuildVoiceModes(AllLanguages());
  int last = -1;
  for (int hz = 50; hz <= 350; hz += 10) {
    const int s = PitchSetting(*modes[0].pitch, hz);
    EXPECT_GE(s, last);
    EXPECT_LE(s, 99);
    last = s;
  }
  EXPECT_LT(PitchSetting(*modes[0].pitch, 130), PitchSetting(*modes[0].pitch, 210));
}

TEST(VoiceCatalog, ModesSelectTheirVoiceByTheNameEspeakKnows) {
  const auto modes = BuildVoiceModes(AllLanguages());
  std::map<QString, std::string> names;
  for (const VoiceMode& m : modes) names[m.name] = m.EspeakName();
  EXPECT_EQ(names[QStringLiteral("Peter")], "en-us");
  EXPECT_EQ(names[QStringLiteral("Oliver")], "en");
  EXPECT_EQ(names[QStringLiteral("Emily")], "en+f3");
  EXPECT_EQ(names[QStringLiteral("Amelie")], "fr+f3");
  EXPECT_EQ(names[QStringLiteral("Naoko")], "ja+f2");
}

TEST(VoiceCatalog, PlanReachesEveryPitchAndSpeed) {
  const PitchTable male{{{{0, 61}, {11, 67}, {22, 73}, {33, 80}, {44, 90},
                          {55, 100}, {66, 113}, {77, 127}, {88, 144}, {99, 164}}}};
  const PitchTable high{{{{0, 140}, {11, 150}, {22, 160}, {33, 170}, {44, 180},
                          {55, 190}, {66, 200}, {77, 210}, {88, 220}, {99, 230}}}};
  const struct {
    const char* name;
    const PitchTable* table;
    int wpm, hz;
    int rate, pitch, gap;
    double shift;
  } cases[] = {
      {"own pitch, normal speed", &male, 120, 0, 120, 50, 0, 1.0},
      {"inside the table", &male, 120, 130, 120, 79, 0, 1.0},
      {"above the table: resampled up, synthesised slower", &male, 120, 205, 96, 99, 0, 205.0 / 164},
      {"far above: a fifth at most", &male, 120, 400, 80, 99, 0, 1.5},
      {"below the table: resampled down, synthesised faster", &high, 120, 126, 133, 0, 0, 0.9},
      {"slower than espeak-ng: pauses", &male, 50, 130, 80, 79, 12, 1.0},
      {"slow and high: pauses for what resampling takes too", &male, 50, 205, 80, 99, 20, 205.0 / 164},
      {"nothing below the slowest speed", &male, 0, 130, 80, 79, 60, 1.0},
      {"espeak-ng's fastest", &male, 999, 130, 450, 79, 0, 1.0},
  };
  for (const auto& c : cases) {
    const SpeakingPlan plan = PlanSpeaking(*c.table, c.wpm, c.hz);
    EXPECT_EQ(plan.rate, c.rate) << c.name;
    EXPECT_EQ(plan.pitch, c.pitch) << c.name;
    EXPECT_EQ(plan.wordGap, c.gap) << c.name;
    EXPECT_NEAR(plan.shift, c.shift, 1e-9) << c.name;
  }
}

TEST(TextToSpeechControl, ListsTheEngineModesFromOne) {
  SpeechEngine* engine = SpeechEngine::Instance();
  ASSERT_NE(engine, nullptr);
  VoiceModeList list(engine->Modes());
  ASSERT_GE(list.ModeCount(), 2);
  EXPECT_EQ(list.ModeName(1), QStringLiteral("Naoko"));
  EXPECT_EQ(list.LanguageId(1), 1041);
  EXPECT_EQ(list.ModeName(2), QStringLiteral("Peter"));
  EXPECT_EQ(list.LanguageId(2), 1033);
  EXPECT_EQ(list.ModeId(2), ModeIdForName(QStringLiteral("Peter")));
  EXPECT_THROW(list.ModeName(0), ControlError);
  EXPECT_THROW(list.LanguageId(list.ModeCount() + 1), ControlError);
}

}  // namespace
