// Hints and the check mark.

#include "drillfixture.h"

namespace {

// The texts as the learner reads them, spelled out here so that a changed text fails.
const QString kNextPromptText = QStringLiteral("[Space]キーで繰り返し  [Enter]キーで次の問題");

// Each character a hint supplies plays Touch.wav, except the one that finishes the sentence, which
// plays Next.wav.
const QString kT = QStringLiteral("Touch.wav");
const QString kN = QStringLiteral("Next.wav");

class HintTest : public DrillFixture {
 protected:
  // The English row is hidden before loading, so FDisplayText shows only what was typed or hinted,
  // then mask characters.
  void LoadPen(const std::string& record = "") {
    host.englishShown = false;
    Load({{QStringLiteral("これはペンです。"), "This is a pen.", record}, {QStringLiteral("二番目です。"), "Two.", ""}});
  }
};

TEST_F(HintTest, WordHintsOnAPen) {
  LoadPen();
  // The values are totals since loading, not gains per hint: cues goes 5, 8, 10 because "This ",
  // "is " and "a " supply 5, 3 and 2 characters. FCharPos counts from 1, so it is one more than
  // the typed length.
  struct Step {
    std::string typed;
    int hints;
    int cues;
  };
  const std::vector<Step> steps = {{"This ", 1, 5}, {"This is ", 2, 8}, {"This is a ", 3, 10}};
  for (const auto& step : steps) {
    drill.GiveHint();
    EXPECT_EQ(drill.FTyped, step.typed);
    EXPECT_EQ(drill.FCharPos, static_cast<int>(step.typed.size()) + 1);
    EXPECT_EQ(drill.Figures[1], step.hints);
    EXPECT_EQ(host.status[1], QStringLiteral("練習回数 : 0  ヒント回数 : %1").arg(step.hints));
    EXPECT_EQ(player.played, QStringList(step.cues, kT));
    EXPECT_FALSE(drill.FKeyError);
    // Counted in the figures only, not yet in the record.
    EXPECT_EQ(Record(0), "");
  }
  // The four characters of "pen." are still masked.
  EXPECT_EQ(drill.FDisplayText, QStringLiteral("This is a ") + QString(4, QChar(0x3000)));
  // The last word with its full stop finishes the sentence.
  drill.GiveHint();
  EXPECT_EQ(drill.FTyped, "This is a pen.");
  EXPECT_TRUE(drill.FCompleted);
  // Finishing writes the record: one practice, four hints.
  EXPECT_EQ(Record(0), "1,4,0,0,0");
  EXPECT_EQ(host.status[1], QStringLiteral("練習回数 : 1  ヒント回数 : 4"));
  // The first ten cues belong to the earlier hints; "p", "e" and "n" add three touches and the
  // full stop the closing sound.
  EXPECT_EQ(player.played.mid(10), (QStringList{kT, kT, kT, kN}));
  EXPECT_EQ(host.prompt, kNextPromptText);
  EXPECT_TRUE(messenger.texts.isEmpty());
}

// The blank and the whole next word with its own blank come from a single hint, which is counted
// once.
TEST_F(HintTest, HintAtABlankSuppliesItFirst) {
  LoadPen();
  Type("This");
  drill.GiveHint();
  EXPECT_EQ(drill.FTyped, "This is ");
  EXPECT_EQ(drill.Figures[1], 1);
}

// Only the missing letters are supplied: "is " after "Th", then "en." after the "p".
TEST_F(HintTest, HintInsideAWordSuppliesItsRest) {
  LoadPen();
  Type("Th");
  drill.GiveHint();
  EXPECT_EQ(drill.FTyped, "This ");
  Type("is a p");
  drill.GiveHint();
  EXPECT_EQ(drill.FTyped, "This is a pen.");
  EXPECT_TRUE(drill.FCompleted);
}

// The hint count starts at 3 from the record and must stay there, while typing to the end raises
// the practice count to 1. The sounds of typing are cleared first, so the empty list proves that
// the refused hint is silent.
TEST_F(HintTest, HintAfterTheEndLeavesTheCount) {
  LoadPen("0,3,0,0,0");
  Type("This is a pen.");
  player.played.clear();
  drill.GiveHint();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("最後まで表示されています。"));
  EXPECT_EQ(messenger.icons[0], MsgIcon::None);
  EXPECT_EQ(drill.Figures[1], 3);
  EXPECT_EQ(host.status[1], QStringLiteral("練習回数 : 1  ヒント回数 : 3"));
  EXPECT_EQ(Record(0), "1,3,0,0,0");
  EXPECT_TRUE(player.played.isEmpty());
}

// A whole-word hint would give away a one-word sentence, so each hint supplies one letter and the
// count stays at the loaded 2. Five hints give "Hello", the sixth the full stop; only the seventh
// brings the message.
TEST_F(HintTest, OneWordGetsOneCharacterPerHintAndNoCount) {
  host.englishShown = false;
  Load({{QStringLiteral("こんにちは。"), "Hello.", "0,2,0,0,0"}});
  for (int k = 1; k <= 5; ++k) {
    drill.GiveHint();
    EXPECT_EQ(drill.FCharPos, k + 1);
    EXPECT_EQ(drill.Figures[1], 2);
  }
  EXPECT_EQ(drill.FTyped, "Hello");
  drill.GiveHint();
  EXPECT_TRUE(drill.FCompleted);
  EXPECT_EQ(Record(0), "1,2,0,0,0");
  EXPECT_TRUE(messenger.texts.isEmpty());
  drill.GiveHint();
  EXPECT_EQ(messenger.texts, QStringList{QStringLiteral("最後まで表示されています。")});
  EXPECT_EQ(drill.Figures[1], 2);
}

TEST_F(HintTest, HintWithoutLessonDoesNothing) {
  drill.GiveHint();
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(drill.Figures[1], 0);
}

// After the restart the position is back at 1 and the sentence counts as unfinished, but the
// figures keep the practice and both hints.
TEST_F(HintTest, HintOnTrailingBlankSentenceRestartsLikeTypingDoes) {
  host.englishShown = false;
  Load({{QStringLiteral("行け。"), "Go on ", ""}});
  drill.GiveHint();  // "Go "
  drill.GiveHint();  // "on " to the end: the final blank finishes and restarts
  EXPECT_EQ(Record(0), "1,2,0,0,0");
  EXPECT_EQ(drill.FCharPos, 1);
  EXPECT_FALSE(drill.FCompleted);
  EXPECT_EQ(drill.Figures, (TFigures{1, 2, 0, 0, 0}));
}

// One row: the record loaded, how often the mark is toggled, the third figure expected afterwards,
// and the record line expected in the lesson.
struct CheckCase {
  std::string record;
  int toggles;
  int figure;
  std::string written;
};

// GoogleTest finds this by its name and prints the row readably when a case fails.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << '"' << c.record << "\" x" << c.toggles; }

// DrillFixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CheckToggle : public DrillFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckToggle, TogglesAndWritesAllFigures) {
  const CheckCase& c = GetParam();
  Load({{QStringLiteral("問題です。"), "Go.", c.record}});
  for (int k = 0; k < c.toggles; ++k) drill.ToggleCheck();
  EXPECT_EQ(drill.Figures[2], c.figure);
  EXPECT_EQ(Record(0), c.written);
  EXPECT_EQ(log.last(), QStringLiteral("checked %1").arg(c.figure));
}

// Any figure other than 0 counts as marked: 5 and -1 both turn to 0, and the next toggle gives 1,
// never the old 5. An empty record reads as five zeros, and the other four figures are written
// back unchanged.
INSTANTIATE_TEST_SUITE_P(Figures, CheckToggle,
                         ::testing::Values(CheckCase{"", 1, 1, "0,0,1,0,0"}, CheckCase{"", 2, 0, "0,0,0,0,0"},
                                           CheckCase{"4,2,5,7,8", 1, 0, "4,2,0,7,8"},
                                           CheckCase{"4,2,5,7,8", 2, 1, "4,2,1,7,8"},
                                           CheckCase{"1,2,-1,0,0", 1, 0, "1,2,0,0,0"}));

// A hint in mid-sentence changes only the figures in memory. The toggle writes all five, so the
// pending hint reaches the record with the mark.
TEST_F(HintTest, CheckToggleWritesAnUnwrittenHintCount) {
  LoadPen();
  drill.GiveHint();
  drill.ToggleCheck();
  EXPECT_EQ(Record(0), "0,1,1,0,0");
}

TEST_F(HintTest, CheckToggleWithoutLessonDoesNothing) {
  drill.ToggleCheck();
  EXPECT_EQ(drill.Figures[2], 0);
  EXPECT_TRUE(log.isEmpty());
}

}  // namespace
