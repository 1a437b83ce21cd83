/*
 * Checks how installed languages and flite voices become a list of voice modes, and how a
 * requested speed and pitch become synthesis parameters. Most tests build the list from fixed
 * languages through AllModes, or plan against small hand-made pitch tables, so expected numbers
 * can be worked out by hand. The last test instead takes its modes from the engine instance and
 * reads them through the control's list, which counts from one.
 */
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

std::vector<VoiceMode> AllModes() { return BuildVoiceModes(AllLanguages(), KnownFliteVoices()); }

TEST(VoiceCatalog, NaokoAndPeterComeFirst) {
  const auto modes = AllModes();
  // Stops the test here if the list is too short, since the lines below index the first two
  // entries directly.
  ASSERT_GE(modes.size(), 2u);
  EXPECT_EQ(modes[0].name, QStringLiteral("Naoko"));
  EXPECT_EQ(modes[0].languageId, 1041);
  EXPECT_EQ(modes[0].EspeakName().substr(0, 3), "ja+");
  EXPECT_TRUE(modes[0].japanese);
  EXPECT_EQ(modes[1].name, QStringLiteral("Peter"));
  EXPECT_EQ(modes[1].languageId, 1033);
  EXPECT_EQ(modes[1].engine, SpeechEngineKind::Flite);
  EXPECT_EQ(modes[1].fliteVoice, "rms");
  EXPECT_FALSE(modes[1].japanese);
  bool british = false;
  // Sets drop duplicates, so a size equal to the number of modes proves that no name or identifier
  // repeats.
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

TEST(VoiceCatalog, OnlyInstalledLanguagesAndVoicesGiveModes) {
  // Names are compared in order. In the third case the flite voice comes ahead of both espeak-ng
  // modes, and in the second five voices yield four modes because kal adds none.
  const struct {
    const char* name;
    std::vector<std::string> languages, flite;
    std::vector<QString> modes;
  } cases[] = {
      {"espeak-ng's US English only", {"en-us"}, {}, {"Eric", "Mary"}},
      {"flite only, without kal at 8 kHz", {}, {"rms", "kal", "kal16", "slt", "awb"}, {"Peter", "Keith", "Sarah", "Alan"}},
      {"one flite voice beside espeak-ng", {"en-us"}, {"slt"}, {"Sarah", "Eric", "Mary"}},
      {"nothing installed", {}, {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<QString> names;
    for (const VoiceMode& m : BuildVoiceModes(c.languages, c.flite)) {
      names.push_back(m.name);
      EXPECT_EQ(m.language, "en-us") << c.name;
    }
    EXPECT_EQ(names, c.modes) << c.name;
  }
}

TEST(VoiceCatalog, EveryModeIsDescribedForTheLearner) {
  // Keyed by name, which works only while names are unique. Looking up an absent name yields an
  // empty string, so a missing mode fails the comparison instead of crashing.
  std::map<QString, QString> descriptions;
  for (const VoiceMode& m : AllModes()) {
    descriptions[m.name] = m.description;
    EXPECT_LE(m.name.toLatin1().size(), 15) << "fits the settings field";
    EXPECT_FALSE(m.description.isEmpty()) << m.name.toStdString();
  }
  EXPECT_EQ(descriptions[QStringLiteral("Peter")], QStringLiteral("flite rms (米国・男性)"));
  EXPECT_EQ(descriptions[QStringLiteral("Eric")], QStringLiteral("espeak-ng en-us (米国・男性)"));
  EXPECT_EQ(descriptions[QStringLiteral("Sarah")], QStringLiteral("flite slt (米国・女性)"));
}

TEST(VoiceCatalog, ModeIdentifiersAreStableGuids) {
  const QString id = ModeIdForName(QStringLiteral("Naoko"));
  const QUuid uuid(id);
  EXPECT_FALSE(uuid.isNull());
  // Sha1 marks a version 5 UUID, computed from a namespace and a name instead of at random, which
  // is why repeated calls can agree.
  EXPECT_EQ(uuid.version(), QUuid::Sha1);
  EXPECT_FALSE(id.contains(u'{'));
  EXPECT_EQ(id, ModeIdForName(QStringLiteral("Naoko")));
  EXPECT_NE(id, ModeIdForName(QStringLiteral("Peter")));
  // Derived from the name alone: the same identifier in every run and version.
  EXPECT_EQ(id, QUuid::createUuidV5(QUuid("{6f1c2a4e-93b7-5d08-a1e2-7c4b9d3f0a55}"), QStringLiteral("Naoko"))
                    .toString(QUuid::WithoutBraces).toUpper());
}

TEST(VoiceCatalog, FindsModesByIdentifierWithOrWithoutBraces) {
  const auto modes = AllModes();
  const QString peter = modes[1].modeId;
  const struct {
    QString id;
    // The lookup returns a pointer into the list passed to it, so the test compares addresses, and
    // modes must stay alive and unchanged while the cases run. An unknown or null identifier gives
    // nullptr.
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
  // Each pair is a setting and the pitch in Hz measured at it. Values between pairs are
  // interpolated and rounded: 105 Hz lies halfway from 100 to 110, so 5.5 becomes 6. Pitches
  // outside the table take the end settings, 0 and 99.
  const PitchTable table{{{{0, 100}, {11, 110}, {22, 120}, {33, 130}, {44, 140},
                           {55, 150}, {66, 160}, {77, 170}, {88, 180}, {99, 190}}}};
  const struct {
    int hz;
    int setting;
  } cases[] = {{50, 0}, {100, 0}, {105, 6}, {130, 33}, {185, 94}, {190, 99}, {400, 99}};
  for (const auto& c : cases) EXPECT_EQ(PitchSetting(table, c.hz), c.setting) << c.hz;
  const auto modes = AllModes();
  // Starting below zero makes the first comparison also reject a negative setting.
  int last = -1;
  for (int hz = 50; hz <= 350; hz += 10) {
    const int s = PitchSetting(*modes[0].pitch, hz);
    EXPECT_GE(s, last);
    EXPECT_LE(s, 99);
    last = s;
  }
  // The loop would accept a constant result, so this demands a real rise between two pitches.
  EXPECT_LT(PitchSetting(*modes[0].pitch, 130), PitchSetting(*modes[0].pitch, 210));
}

TEST(VoiceCatalog, ModesSelectTheirVoiceByTheNameEspeakKnows) {
  const auto modes = AllModes();
  std::map<QString, std::string> names;
  for (const VoiceMode& m : modes) {
    if (m.engine == SpeechEngineKind::Espeak) names[m.name] = m.EspeakName();
  }
  // The names are not simply the language codes passed in: AllLanguages holds neither "en" nor
  // "fr", yet both appear here. A +f suffix selects an espeak-ng voice variant.
  EXPECT_EQ(names[QStringLiteral("Eric")], "en-us");
  EXPECT_EQ(names[QStringLiteral("Mary")], "en-us+f3");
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
  // Pitch beyond the table is reached by resampling, and the rate is divided by the shift to keep
  // the speed: 205 / 164 = 1.25, so 120 becomes 96. The shift stops at 1.5 and the rate stays
  // within 80 to 450. Slower speech needs gaps: at 50 words a minute a word lasts 1.2 s against
  // 0.75 s at 80, and those 0.45 s give 12. With shift 1.25 the target falls to 40, the shortfall
  // is 0.75 s, and the gap grows in proportion to 20. A pitch of 0 Hz means the voice's own,
  // setting 50.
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

TEST(VoiceCatalog, FlitePlanStretchesToTheSpeedAndPausesBelowIt) {
  VoiceMode mode;
  mode.engine = SpeechEngineKind::Flite;
  mode.naturalRate = 160;
  const PitchTable table{{{{70, 60}, {90, 80}, {110, 100}, {130, 120}, {150, 140},
                           {170, 160}, {190, 180}, {210, 200}, {230, 220}, {250, 240}}}};
  // The mode keeps only a pointer, so the table must outlive every PlanFlite call below.
  mode.pitch = &table;
  // Stretch is the natural rate over the requested one, so 160 / 120 lengthens speech by a third.
  // It stops at 2.0, which is 80 words a minute; at 50 the missing 1.2 - 0.75 = 0.45 s becomes a
  // pause. The mean is the table setting whose measured pitch matches: 130 Hz lies midway between
  // 120 and 140, giving 140. A mean of 0 goes with a request for the voice's own pitch.
  const struct {
    const char* name;
    int wpm, hz;
    double stretch;
    int mean;
    double gap;
  } cases[] = {
      {"natural speed, own pitch", 160, 0, 1.0, 0, 0},
      {"slower: stretched", 120, 130, 160.0 / 120, 140, 0},
      {"faster: shortened", 320, 200, 0.5, 210, 0},
      {"the slowest stretch", 80, 60, 2.0, 70, 0},
      {"below it: a pause before each word", 50, 240, 2.0, 250, 60.0 / 50 - 60.0 / 80},
      {"beyond the table: its ends", 999, 300, 160.0 / 450, 250, 0},
  };
  for (const auto& c : cases) {
    const FlitePlan plan = PlanFlite(mode, c.wpm, c.hz);
    EXPECT_NEAR(plan.stretch, c.stretch, 1e-9) << c.name;
    EXPECT_EQ(plan.f0Mean, c.mean) << c.name;
    EXPECT_NEAR(plan.wordGapSeconds, c.gap, 1e-9) << c.name;
  }
}

TEST(TextToSpeechControl, ListsTheEngineModesFromOne) {
  // Unlike the tests above, this depends on what the engine instance offers, so Naoko and Peter
  // must be available where it runs.
  SpeechEngine* engine = SpeechEngine::Instance();
  ASSERT_NE(engine, nullptr);
  VoiceModeList list(engine->Modes());
  ASSERT_GE(list.ModeCount(), 2);
  EXPECT_EQ(list.ModeName(1), QStringLiteral("Naoko"));
  EXPECT_EQ(list.LanguageId(1), 1041);
  EXPECT_EQ(list.ModeName(2), QStringLiteral("Peter"));
  EXPECT_EQ(list.LanguageId(2), 1033);
  EXPECT_EQ(list.ModeId(2), ModeIdForName(QStringLiteral("Peter")));
  // Zero and one past the count are the nearest invalid indexes; both must throw, which guards
  // against an off-by-one when converting to the zero-based list.
  EXPECT_THROW(list.ModeName(0), ControlError);
  EXPECT_THROW(list.LanguageId(list.ModeCount() + 1), ControlError);
}

}  // namespace
