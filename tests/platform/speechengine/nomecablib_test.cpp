// Without the MeCab library Japanese is read as written, as without its dictionary,
// and the speech engine starts all the same.
#include <gtest/gtest.h>

#include "platform/speechengine/japanesereader.h"
#include "platform/speechengine/mecabapi.h"
#include "platform/speechengine/speechengine.h"

namespace {

using speechengine::SpeechToken;
using speechengine::TagItem;
using K = SpeechToken::Kind;

constexpr char kMissing[] = "libmecab-missing.so.2";

// The library name has to be replaced before the first use of MeCab, and the reader and the engine
// are made only after that, so both meet the missing library.
TEST(NoMecabLibrary, JapaneseIsReadAsWrittenBetweenTheMarks) {
  // Before anything in this process has loaded MeCab.
  speechengine::mecabapi::UseLibrary(kMissing);
  std::string error;
  // The reason has to carry the library's name, so that a user can tell what is not installed.
  EXPECT_EQ(speechengine::mecabapi::Process(&error), nullptr);
  EXPECT_NE(error.find(kMissing), std::string::npos) << error;

  speechengine::JapaneseReader reader;
  EXPECT_FALSE(reader.Ok());
  // With no morphemes to split at, each text item stays one word between its marks. Full-width
  // letters are still folded, so ＰＥＮです becomes PENです, and the word is not marked as Latin because
  // kana follow the letters.
  const std::vector<TagItem> items{{TagItem::Kind::Mark, 0, {}},
                                   {TagItem::Kind::Text, 0, QStringLiteral("これは")},
                                   {TagItem::Kind::Mark, 1, {}},
                                   {TagItem::Kind::Text, 0, QStringLiteral("ＰＥＮです")},
                                   {TagItem::Kind::Mark, 2, {}}};
  const std::vector<SpeechToken> expected{{K::Mark, {}, false, 0},
                                          {K::Word, QStringLiteral("これは"), false, 0},
                                          {K::Mark, {}, false, 1},
                                          {K::Word, QStringLiteral("PENです"), false, 0},
                                          {K::Mark, {}, false, 2}};
  EXPECT_EQ(reader.Read(items), expected);

  // The missing library must not keep the engine from starting, and the open time stays negative,
  // its value as long as no dictionary has been opened.
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  ASSERT_NE(engine, nullptr) << error;
  EXPECT_LT(engine->MecabOpenMs(), 0) << "no dictionary was opened";
}

}  // namespace
