/*
 * Checks how Japanese text with bookmarks becomes the words and marks to speak. Tag items go into
 * a JapaneseReader, built by hand or one per character by PerCharacter, and the tokens that come
 * out are compared with lists written with W and M. The fixture's tests share one reader, so the
 * dictionary must open for their expected readings to hold. The two JapaneseText tests use no
 * reader and check the folding of full-width letters and the test for Latin words directly.
 */
#include <gtest/gtest.h>

#include "platform/speechengine/japanesereader.h"

namespace speechengine {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpeechToken. A failure then shows M(3) or W(ABC,latin) instead of raw bytes.
void PrintTo(const SpeechToken& t, std::ostream* os) {
  if (t.kind == SpeechToken::Kind::Mark) *os << "M(" << t.mark << ")";
  else *os << "W(" << t.text.toStdString() << (t.latin ? ",latin" : "") << ")";
}
}  // namespace speechengine

namespace {

using namespace speechengine;
using K = SpeechToken::Kind;

SpeechToken W(const char* text, bool latin = false) { return {K::Word, QString::fromUtf8(text), latin, 0}; }
SpeechToken M(int n) { return {K::Mark, {}, false, n}; }

// "ペン" gives mark 0, ペ, mark 1, ン, mark 2: mark n stands after the n-th UTF-16 unit.
std::vector<TagItem> PerCharacter(const QString& text) {
  std::vector<TagItem> items{{TagItem::Kind::Mark, 0, {}}};
  for (qsizetype i = 0; i < text.size(); ++i) {
    items.push_back({TagItem::Kind::Text, 0, QString(text[i])});
    items.push_back({TagItem::Kind::Mark, static_cast<int>(i + 1), {}});
  }
  return items;
}

class JapaneseReaderTest : public ::testing::Test {
 protected:
  static JapaneseReader& Reader() {
    static JapaneseReader reader;
    return reader;
  }
};

TEST_F(JapaneseReaderTest, OpensTheDictionary) { EXPECT_TRUE(Reader().Ok()); }

// A mark inside a morpheme moves behind it: これ is one word, so marks 1 and 2 both follow コレ. The
// particle は is expected as it is said, ワ.
TEST_F(JapaneseReaderTest, SpeaksPronunciationsWithMarksAtMorphemeEnds) {
  const struct {
    const char* text;
    std::vector<SpeechToken> expected;
  } cases[] = {
      {"これはペンです。",
       {M(0), W("コレ"), M(1), M(2), W("ワ"), M(3), W("ペン"), M(4), M(5), W("デス"), M(6), M(7), W("。"), M(8)}},
      {"東京に行きます。",
       {M(0), W("トーキョー"), M(1), M(2), W("ニ"), M(3), W("イキ"), M(4), M(5), W("マス"), M(6), M(7), W("。"), M(8)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Reader().Read(PerCharacter(QString::fromUtf8(c.text))), c.expected) << c.text;
  }
}

TEST_F(JapaneseReaderTest, LatinWordsAndFullWidthLetters) {
  const std::vector<TagItem> items{{TagItem::Kind::Text, 0, QStringLiteral("私はＡＢＣとEnglishが好き")}};
  const auto tokens = Reader().Read(items);
  std::vector<SpeechToken> latin;
  for (const auto& t : tokens) {
    if (t.latin) latin.push_back(t);
  }
  EXPECT_EQ(latin, (std::vector<SpeechToken>{W("ABC", true), W("English", true)}));
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens[0], W("ワタシ"));
}

TEST_F(JapaneseReaderTest, MarksBetweenRunsOfTextKeepTheirPlace) {
  const std::vector<TagItem> items{{TagItem::Kind::Mark, 5, {}},
                                   {TagItem::Kind::Text, 0, QStringLiteral("ペン")},
                                   {TagItem::Kind::Mark, 6, {}},
                                   {TagItem::Kind::Mark, 7, {}}};
  EXPECT_EQ(Reader().Read(items), (std::vector<SpeechToken>{M(5), W("ペン"), M(6), M(7)}));
  EXPECT_EQ(Reader().Read({{TagItem::Kind::Mark, 1, {}}}), (std::vector<SpeechToken>{M(1)}));
  EXPECT_TRUE(Reader().Read({}).empty());
}

// The ideographic space folds to a plain one too, while kana and kanji stay as they are.
TEST(JapaneseText, FoldsFullWidthAscii) {
  EXPECT_EQ(FoldFullWidth(QStringLiteral("ＡＢＣ１２３！　ｚ")), QStringLiteral("ABC123! z"));
  EXPECT_EQ(FoldFullWidth(QStringLiteral("かな漢字")), QStringLiteral("かな漢字"));
}

// Digits count only beside a letter: "A4" is a word, "2024" is not. A blank or a letter outside
// ASCII rules a word out.
TEST(JapaneseText, LatinWords) {
  const struct {
    const char* word;
    bool latin;
  } cases[] = {{"English", true}, {"don't", true}, {"A4", true}, {"2024", false},
               {"", false},       {"ペン", false}, {"a b", false}, {"é", false}};
  for (const auto& c : cases) EXPECT_EQ(IsLatinWord(QString::fromUtf8(c.word)), c.latin) << c.word;
}

}  // namespace
