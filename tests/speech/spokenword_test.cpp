// The word being heard: comma-list items with their places, bookmarks mapped onto
// the text on screen, and the tracker following the wrapper through queued texts,
// pause, resume (with its rewind) and stop.
#include <gtest/gtest.h>

#include "speech/spokenword.h"
#include "speech_rig.h"

namespace {

std::string Cp932Of(const QString& text) { return codepage::FromUnicode(text).value(); }

QString Lit(const QString& shown, std::optional<TSpokenSpan> span) {
  return span ? shown.mid(span->Start, span->Length) : QStringLiteral("<none>");
}

TEST(CommaItems, WordsWithTheirPlaces) {
  struct Case {
    const char* name;
    QString text;
    int from;
    QStringList words;
    std::vector<int> starts;
  } cases[] = {
      {"blanks and a line break", QStringLiteral("  One two.\nThree"), 0, {"One", "two.", "Three"}, {2, 6, 11}},
      {"commas are not words", QStringLiteral("Yes, I do."), 0, {"Yes", "I", "do."}, {0, 5, 7}},
      {"quoted, with a doubled quote", QStringLiteral("\"Stop, \"\"now\"\"\" he"), 0, {"Stop, \"now\"", "he"}, {1, 16}},
      {"from a place", QStringLiteral("a b c"), 1, {"b", "c"}, {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto items = CommaItems(c.text, c.from);
    QStringList words;
    std::vector<int> starts;
    for (const auto& i : items) {
      words << i.Text;
      starts.push_back(i.Span.Start);
    }
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(starts, c.starts);
  }
}

TEST(SpokenWordMap, EnglishWordsAndJapaneseWordsOnScreen) {
  const QString memo = QStringLiteral("one two\nthree two four");
  // Read from the caret in "three": the text begins at the blank before "two".
  const auto fromCaret = TSpokenWordMap::Build(true, "two\r\nthree two four", memo, {3, 0});
  ASSERT_TRUE(fromCaret);
  EXPECT_EQ(fromCaret->After(0), (TSpokenSpan{4, 3}));
  EXPECT_EQ(fromCaret->After(2), (TSpokenSpan{14, 3}));
  EXPECT_FALSE(fromCaret->After(4));
  // Read all with the caret somewhere else: the first start does not fit, the second does.
  const auto all = TSpokenWordMap::Build(true, "one two\r\nthree two four", memo, {13, 0});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->After(0), (TSpokenSpan{0, 3}));
  // A text not on screen (the options dialog's sample) lights nothing.
  EXPECT_FALSE(TSpokenWordMap::Build(true, "This is a pen.", memo, {0}));

  const QString japanese = U("　これはペンです。");
  const auto ja = TSpokenWordMap::Build(false, Cp932Of(U("これはペンです。")), japanese, {0});
  ASSERT_TRUE(ja);
  const std::vector<std::pair<int, const char*>> heard = {{0, "これは"}, {2, "は"}, {3, "ペン"}, {5, "です"}, {7, "。"}};
  for (const auto& [mark, word] : heard) EXPECT_EQ(Lit(japanese, ja->After(mark)), U(word)) << mark;
  EXPECT_FALSE(ja->After(8));
}

class FakeDisplay : public ISpokenWordDisplay {
 public:
  std::optional<TSpokenTarget> TargetFor(bool) override {
    if (shown.isEmpty()) return std::nullopt;
    return TSpokenTarget{7, shown, {0}};
  }
  void ShowSpokenWord(int place, const QString& text, TSpokenSpan span) override {
    EXPECT_EQ(place, 7);
    lit << text.mid(span.Start, span.Length);
  }
  void ClearSpokenWord() override { lit << QStringLiteral("<clear>"); }
  QString shown;
  QStringList lit;
};

class TrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Start();
    rig.speech->Progress = &tracker;
  }
  void Raise(std::initializer_list<int> marks) {
    for (int m : marks) rig.controls.State.RaiseBookmark(m);
  }
  SpeechRig rig;
  FakeDisplay display;
  TSpokenWordTracker tracker{display};
};

TEST_F(TrackerTest, TheLightFollowsTheWordsAndGoesAtTheEnd) {
  display.shown = QStringLiteral("This is a pen.");
  rig.Say(true, display.shown);
  Raise({0, 1, 2, 3});
  EXPECT_EQ(display.lit, (QStringList{"This", "is", "a", "pen."}));
  display.lit.clear();
  Raise({4, 10000});
  EXPECT_EQ(display.lit, (QStringList{"<clear>", "<clear>"}));
  display.lit.clear();
  Raise({2});  // late, after the end: nothing
  EXPECT_TRUE(display.lit.isEmpty());
}

TEST_F(TrackerTest, PauseKeepsTheWordResumeGoesBackStopClears) {
  display.shown = QStringLiteral("one two three four five six seven");
  rig.Say(true, display.shown);
  Raise({0, 1, 2, 3, 4});
  EXPECT_EQ(display.lit.back(), QStringLiteral("five"));
  rig.speech->PauseSpeaking();
  EXPECT_EQ(display.lit.back(), QStringLiteral("five"));
  // Rewind 2: on from bookmark 2, so "three" is heard first.
  rig.speech->ResumeSpeaking();
  EXPECT_EQ(display.lit.back(), QStringLiteral("three"));
  Raise({2, 3});
  EXPECT_EQ(display.lit.back(), QStringLiteral("four"));
  rig.speech->StopSpeaking();
  EXPECT_EQ(display.lit.back(), QStringLiteral("<clear>"));
  display.lit.clear();
  Raise({4});
  rig.speech->ResumeSpeaking();  // nothing is heard after a stop
  EXPECT_TRUE(display.lit.isEmpty());
}

TEST_F(TrackerTest, QueuedTextsAreHeardInTurn) {
  display.shown = U("これはペンです。");
  rig.Say(false, display.shown);
  display.shown = QStringLiteral("This is a pen.");  // the English row, spoken next
  rig.Say(true, display.shown);
  Raise({0, 2});
  EXPECT_EQ(display.lit, (QStringList{U("これは"), U("は")}));
  display.lit.clear();
  Raise({8, 10000, 0, 1});
  EXPECT_EQ(display.lit, (QStringList{"<clear>", "<clear>", "This", "is"}));
  // A text shown nowhere lights nothing while it is heard.
  display.shown.clear();
  rig.Say(true, QStringLiteral("Elsewhere."));
  display.lit.clear();
  Raise({2, 3, 4, 10000, 0});
  EXPECT_EQ(display.lit, (QStringList{"a", "pen.", "<clear>", "<clear>", "<clear>"}));
}

}  // namespace
