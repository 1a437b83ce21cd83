// Cutting a text into pieces, joining them again and marking them with bookmarks.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <optional>

#include "shared/textrules.h"
#include "speech_rig.h"

namespace {

// The text and the expected pieces are UTF-8 here; the wrapper stores its pieces in code page 932,
// so both sides are converted to UTF-16 before they are compared.
struct WorkedExample {
  const char* text;
  bool english;
  std::vector<const char*> pieces;
  std::optional<const char*> marked;  // nullopt: not part of the example
};

// These examples run the whole path from splitting to the spoken request. Splitting is the same
// for both languages, as the repeated texts show; marking goes by characters in Japanese and by
// words in English, where commas and enclosing quotes separate items and are not spoken.
TEST(Preparation, WorkedExamples) {
  const std::vector<WorkedExample> examples = {
      {"これはペンです。", false, {"これはペンです。"},
       R"(\Mrk=0\こ\Mrk=1\れ\Mrk=2\は\Mrk=3\ペ\Mrk=4\ン\Mrk=5\で\Mrk=6\す\Mrk=7\。\Mrk=8\\Mrk=10000\)"},
      {"This is a pen.", true, {"This is a pen."}, R"(\Mrk=0\This\Mrk=1\is\Mrk=2\a\Mrk=3\pen.\Mrk=4\\Mrk=10000\)"},
      {"ソファ", false, {"ソファ"}, R"(\Mrk=0\ソフ\Mrk=2\ァ\Mrk=3\\Mrk=10000\)"},
      {"ABC、DEF。GHI", false, {"ABC、", "DEF。", "GHI"}, std::nullopt},
      {"ABC、DEF。GHI", true, {"ABC、", "DEF。", "GHI"}, std::nullopt},
      {"　　あ", false, {"　あ"}, std::nullopt},
      {"　　あ", true, {"　あ"}, std::nullopt},
      {"Yes, I do.", true, {"Yes, I do."}, R"(\Mrk=0\Yes\Mrk=1\I\Mrk=2\do.\Mrk=3\\Mrk=10000\)"},
      {R"("Stop," he said.)", true, {R"("Stop," he said.)"},
       R"(\Mrk=0\Stop,\Mrk=1\he\Mrk=2\said.\Mrk=3\\Mrk=10000\)"},
  };
  for (const auto& ex : examples) {
    SCOPED_TRACE(ex.text);
    SpeechRig rig;
    rig.Start();
    rig.Say(ex.english, U(ex.text));
    EXPECT_EQ(Wide(rig.speech->Pieces), Utf8List(ex.pieces));
    // Rows without a marked text check the splitting alone.
    if (!ex.marked) continue;
    EXPECT_EQ(codepage::ToUnicode(rig.speech->MarkedText), U(*ex.marked));
    ASSERT_EQ(rig.Spoken().size(), 2);
    const QString tags = ex.english ? kEnglishTags : kJapaneseTags;
    EXPECT_EQ(rig.Spoken()[0], tags);
    EXPECT_EQ(rig.Spoken()[1], kLeadPause + tags + U(*ex.marked));
  }
}

// The tags are spelled out here instead of taken from the rig's constants. The closing backslash
// of one tag is followed directly by the opening backslash of the next, with no separator.
TEST(Preparation, FullTextBeginsWithTheTagsBackToBack) {
  SpeechRig rig;
  rig.Start();
  rig.Say(true, U("This is a pen."));
  ASSERT_EQ(rig.Spoken().size(), 2);
  EXPECT_TRUE(rig.Spoken()[1].startsWith(U(R"(\Pau=800\\Spd=120\\Pit=130\\Mrk=0\)"))) << rig.Spoken()[1].toStdString();
}

TEST(Preparation, BackslashTrailBytesGetNoBookmark) {
  // ソ is 83 5C, フ 83 74, ァ 83 40 in code page 932.
  SpeechRig rig;
  rig.speech->BuildMarkedText(false, "\x83\x5C\x83\x74\x83\x40");
  // The second byte of ソ equals a backslash, so no bookmark is placed right after it. Number 1 is
  // skipped rather than reused: the next bookmark, after フ, is 2.
  EXPECT_EQ(rig.speech->MarkedText, "\\Mrk=0\\\x83\x5C\x83\x74\\Mrk=2\\\x83\x40\\Mrk=3\\\\Mrk=10000\\");
  // 表 (95 5C) then 示 (8E A6): the bookmark numbers go on counting characters.
  rig.speech->BuildMarkedText(false, "\x95\x5C\x8E\xA6" "a");
  EXPECT_EQ(rig.speech->MarkedText, "\\Mrk=0\\\x95\x5C\x8E\xA6\\Mrk=2\\a\\Mrk=3\\\\Mrk=10000\\");
}

TEST(Preparation, ALearnersBackslashNeverBeginsATag) {
  // A text that spells tags, whole or up to the program's own tag after it, speaks a
  // full-width backslash (81 5F) there; a backslash before anything but a letter stays.
  SpeechRig rig;
  rig.speech->BuildMarkedText(true, "a \\Mrk=2\\ b\\Spd=5 c\\=1\\");
  // The backslash before M and the one before S become full-width. The one before "=" and those
  // ending a word stay, since no letter of the text follows them.
  EXPECT_EQ(rig.speech->MarkedText,
            "\\Mrk=0\\a\\Mrk=1\\\x81\x5FMrk=2\\\\Mrk=2\\b\x81\x5FSpd=5\\Mrk=3\\c\\=1\\\\Mrk=4\\\\Mrk=10000\\");
  rig.speech->BuildMarkedText(false, "\\Pau=9\\\x95\x5C");
  // The first backslash precedes P and becomes 81 5F, whose second byte is not 5C, so bookmark 1
  // can follow it. The backslash before 表 stays, as no ASCII letter follows. 表 itself ends in 5C,
  // so bookmark 8 is left out and the closing 10000 comes next.
  EXPECT_EQ(rig.speech->MarkedText,
            "\\Mrk=0\\\x81\x5F\\Mrk=1\\P\\Mrk=2\\a\\Mrk=3\\u\\Mrk=4\\=\\Mrk=5\\9\\Mrk=6\\\\\\Mrk=7\\\x95\x5C\\Mrk=10000\\");
}

struct PiecesCase {
  const char* name;
  const char* text;
  std::vector<const char*> pieces;
};

TEST(Preparation, SplitTextPieces) {
  const std::vector<PiecesCase> cases = {
      {"begins with a full stop", "。あい", {"。", "あい"}},
      {"ends with a full stop", "あい。", {"あい。"}},
      {"punctuation stays at the end", "あ、い。う", {"あ、", "い。", "う"}},
      {"crlf lines", "one\r\ntwo\r\nthree", {"one", "two", "three"}},
      {"full stop before crlf", "あ。\r\nい。", {"あ。", "い。"}},
      {"ideographic space alone", "　", {""}},
      {"empty", "", {}},
      {"blanks and line breaks only", " \t\r\n  \r\n", {}},
      {"lone cr followed by a comma", "あ\r、い", {"あ\r、", "い"}},
      {"lone cr at the end", "あ\r", {"あ"}},
      {"blanks around a single piece", "  あ い  ", {"あ い"}},
      {"only one ideographic space goes", "　　", {"　"}},
      {"inner piece keeps a blank after its ideographic space", "あ、　 い、う", {"あ、", " い、", "う"}},
      {"last piece is trimmed again", "あ、　 い", {"あ、", "い"}},
      {"single piece is not trimmed again", "　 い", {" い"}},
      {"blank before a comma trimmed away", "あ、 、い", {"あ、", "、", "い"}},
      {"blank between a comma and a line break dropped", "あ、 \r\nい", {"あ、", "い"}},
  };
  // No Start is needed, because splitting uses neither the controls nor a character. One rig
  // serves the whole table, as a new split replaces the old pieces.
  SpeechRig rig;
  for (const auto& c : cases) {
    rig.speech->SplitText(U(c.text));
    EXPECT_EQ(Wide(rig.speech->Pieces), Utf8List(c.pieces)) << c.name;
  }
}

TEST(Preparation, PiecesAreCodePage932) {
  SpeechRig rig;
  rig.speech->SplitText(U("ソ、x"));
  // ソ、 is the bytes 83 5C 81 41. The 5C inside the first character is stored unchanged; it is
  // dealt with later, when bookmarks are placed.
  EXPECT_EQ(rig.speech->Pieces, (std::vector<std::string>{"\x83\x5C\x81\x41", "x"}));
}

// Splitting prepares the next Speak without touching the speech under way: the marked text and
// progress of the old text remain until Speak builds the new one.
TEST(Preparation, SplitTextReplacesPiecesAndLeavesTheRestAlone) {
  SpeechRig rig;
  rig.speech->Pieces = {"old"};
  rig.speech->MarkedText = "\\Mrk=0\\old\\Mrk=1\\\\Mrk=10000\\";
  rig.speech->LastBookmark = 7;
  rig.speech->IsEnglish = true;
  rig.speech->SplitText(U("あ。い"));
  EXPECT_EQ(Wide(rig.speech->Pieces), Utf8List({"あ。", "い"}));
  EXPECT_EQ(rig.speech->MarkedText, "\\Mrk=0\\old\\Mrk=1\\\\Mrk=10000\\");
  EXPECT_EQ(rig.speech->LastBookmark, 7);
  EXPECT_TRUE(rig.speech->IsEnglish);
}

// Positions count from 1 and are appended as decimal strings. The commas at 2 and 7 with skip 1
// give 3 and 8, the starts of the following pieces; the CR at 4 with skip 2 gives 6, past its LF.
TEST(Preparation, CheckDelimiterAddsPositionPlusSkip) {
  SpeechRig rig;
  // a 、 b \r \n c 、  at positions 1..7
  const QString text = U("a、b\r\nc、");
  std::vector<std::string> positions = {"1"};
  rig.speech->CheckDelimiter(text, QChar(u'\u3001'), positions, 1);
  EXPECT_EQ(positions, (std::vector<std::string>{"1", "3", "8"}));
  rig.speech->CheckDelimiter(text, QChar(u'\r'), positions, 2);
  // Entries are appended per delimiter and not sorted, so 6 lands after 8.
  EXPECT_EQ(positions, (std::vector<std::string>{"1", "3", "8", "6"}));
  rig.speech->CheckDelimiter(text, QChar(u'\u3002'), positions, 1);
  EXPECT_EQ(positions.size(), 4u);
  EXPECT_TRUE(rig.messenger.Messages.empty());
}

// The positions are strings, and plain text order would put "10" before "9". Comparing by value
// keeps the cuts in reading order.
TEST(Preparation, ComparePositionsByValue) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  const std::vector<Case> cases = {{"9", "10", -1}, {"10", "9", 1}, {"7", "7", 0}, {"1", "2", -1}, {"100", "99", 1}};
  for (const auto& c : cases) EXPECT_EQ(TAgentClass::ComparePositions(c.a, c.b), c.result) << c.a << " " << c.b;
}

struct MarkCase {
  const char* name;
  bool english;
  std::string text;  // code page 932
  std::string marked;
};

// Even an empty text gets bookmark 0 and the closing 10000. In English a comma ends an item, so
// "a,,b" has an empty second item that uses up a number, while a comma at the very end adds none.
// Inside quotes blanks belong to the item and "" stands for one quote.
TEST(Preparation, BuildMarkedTextRules) {
  const std::vector<MarkCase> cases = {
      {"empty japanese", false, "", R"(\Mrk=0\\Mrk=10000\)"},
      {"empty english", true, "", R"(\Mrk=0\\Mrk=10000\)"},
      {"blanks only english", true, " \t\r\n ", R"(\Mrk=0\\Mrk=10000\)"},
      {"japanese marks ascii and blanks too", false, "a b", R"(\Mrk=0\a\Mrk=1\ \Mrk=2\b\Mrk=3\\Mrk=10000\)"},
      {"two commas give an empty item", true, "a,,b", R"(\Mrk=0\a\Mrk=1\\Mrk=2\b\Mrk=3\\Mrk=10000\)"},
      {"comma at the end gives no item", true, "a, ", R"(\Mrk=0\a\Mrk=1\\Mrk=10000\)"},
      {"leading blanks skipped", true, "  \tx y", R"(\Mrk=0\x\Mrk=1\y\Mrk=2\\Mrk=10000\)"},
      {"line breaks separate words", true, "One.\r\nTwo.", R"(\Mrk=0\One.\Mrk=1\Two.\Mrk=2\\Mrk=10000\)"},
      {"doubled quote stands for one", true, R"("say ""hi""", ok)", R"(\Mrk=0\say "hi"\Mrk=1\ok\Mrk=2\\Mrk=10000\)"},
      {"quoted item then word without blank", true, R"("a b"c)", R"(\Mrk=0\a b\Mrk=1\c\Mrk=2\\Mrk=10000\)"},
      {"unclosed quote runs to the end", true, R"(x "a b)", R"(\Mrk=0\x\Mrk=1\a b\Mrk=2\\Mrk=10000\)"},
      {"two-byte word stays whole", true, "\x95\x5C\x8E\xA6 x", "\\Mrk=0\\\x95\x5C\x8E\xA6\\Mrk=1\\x\\Mrk=2\\\\Mrk=10000\\"},
      {"two-byte character inside quotes", true, "\"\x95\x5C\"", "\\Mrk=0\\\x95\x5C\\Mrk=1\\\\Mrk=10000\\"},
  };
  SpeechRig rig;
  for (const auto& c : cases) {
    rig.speech->BuildMarkedText(c.english, c.text);
    EXPECT_EQ(rig.speech->MarkedText, c.marked) << c.name;
  }
}

// A bookmark tag spelled in a text matters most: 10000 is the number at which the wrapper drops
// its marked text. In a\Mrk=10000\b both backslashes precede a letter, so both are replaced.
TEST(Preparation, BackslashesOfTheTextNeverFormTags) {
  // A backslash of the text before a letter is spoken as the full-width "＼" (81 5F).
  const std::vector<MarkCase> cases = {
      {"speed tag in a lesson line", true, R"(Go \Spd=999\ now.)", "\\Mrk=0\\Go\\Mrk=1\\\x81\x5FSpd=999\\\\Mrk=2\\now.\\Mrk=3\\\\Mrk=10000\\"},
      {"pause tag alone", true, R"(\Pau=99999\)", "\\Mrk=0\\\x81\x5FPau=99999\\\\Mrk=1\\\\Mrk=10000\\"},
      {"bookmark tag in a reading text", true, R"(a\Mrk=10000\b)", "\\Mrk=0\\a\x81\x5FMrk=10000\x81\x5F" "b\\Mrk=1\\\\Mrk=10000\\"},
      {"japanese", false, R"(\P=1\)", "\\Mrk=0\\\x81\x5F\\Mrk=1\\P\\Mrk=2\\=\\Mrk=3\\1\\Mrk=4\\\\\\Mrk=5\\\\Mrk=10000\\"},
      {"trail byte 5C stays", false, "\x83\x5C\\", "\\Mrk=0\\\x83\x5C\\\\Mrk=2\\\\Mrk=10000\\"},
  };
  SpeechRig rig;
  for (const auto& c : cases) {
    rig.speech->BuildMarkedText(c.english, c.text);
    EXPECT_EQ(rig.speech->MarkedText, c.marked) << c.name;
  }
  // What reaches the character holds the wrapper's tags and nothing that looks like one.
  rig.Start();
  rig.Say(true, U(R"(Read \Spd=999\ and \Pau=99999\ \Pit=5\ slowly.)"));
  ASSERT_EQ(rig.Spoken().size(), 2);
  // Every backslash before a letter begins one of the wrapper's own tags.
  const QString spoken = rig.Spoken()[1];
  const QRegularExpression tag(QStringLiteral(R"(\\(Pau|Spd|Pit|Mrk)=\d+\\)"));
  // The scan jumps over a whole tag of the wrapper at once. Stepping through it instead would
  // reach its closing backslash, which in \Mrk=0\Read stands before a letter and would be reported
  // wrongly.
  for (qsizetype at = 0; at < spoken.size();) {
    // The anchor makes the match begin exactly at this offset. Without it the search could find a
    // later tag, and the text in between would go unchecked.
    const QRegularExpressionMatch own =
        tag.match(spoken, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (own.hasMatch()) {
      at += own.capturedLength();
      continue;
    }
    EXPECT_FALSE(spoken[at] == QLatin1Char('\\') && at + 1 < spoken.size() && spoken[at + 1].isLetter())
        << spoken.mid(at, 12).toStdString();
    ++at;
  }
  // The words of the imitation tag must still be spoken; removing them would also satisfy the loop
  // above.
  EXPECT_TRUE(spoken.contains(QStringLiteral("Spd=999"))) << spoken.toStdString();
  for (const char* learners : {R"(\Spd=999\)", R"(\Pau=99999\)", R"(\Pit=5\)"})
    EXPECT_FALSE(spoken.contains(QString::fromLatin1(learners))) << learners;
}

// English pieces are joined with a line break, which separates words when the text is marked;
// Japanese pieces are joined directly. A break at the end of the text yields no piece and so is
// not restored.
TEST(Preparation, JoiningDependsOnTheLanguage) {
  struct Case {
    bool english;
    const char* text;
    const char* joined;
  };
  const std::vector<Case> cases = {
      {true, "One.\r\nTwo.", "One.\r\nTwo."},
      {true, "Hello、world。", "Hello、\r\nworld。"},
      {true, "　", ""},
      {false, "あ、\r\nい", "あ、い"},
      {false, "あ\r\nい\r\n", "あい"},
  };
  SpeechRig rig;
  for (const auto& c : cases) {
    // JoinPieces takes no language argument and goes by IsEnglish, so the flag has to be set
    // before it is called.
    rig.speech->IsEnglish = c.english;
    rig.speech->SplitText(U(c.text));
    EXPECT_EQ(codepage::ToUnicode(rig.speech->JoinPieces()), U(c.joined)) << c.text;
  }
}

// Numbering runs on across the lines, so "Three." is followed by bookmark 3. Without the joining
// line break, "two.Three." would count as one word.
TEST(Preparation, EnglishLinesAreMarkedAsOneText) {
  SpeechRig rig;
  rig.Start();
  rig.Say(true, U("One two.\r\nThree."));
  EXPECT_EQ(rig.speech->MarkedText, R"(\Mrk=0\One\Mrk=1\two.\Mrk=2\Three.\Mrk=3\\Mrk=10000\)");
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Bookmark 5001 is still written into long texts, although the bookmark handler does not record
// it. From 10000 units on, number 10000 occurs twice: once in the count and once as the closing
// mark.
TEST(Preparation, LongTextsCarryBookmarks5001And10000) {
  struct Case {
    bool english;
    int units;
  };
  for (const Case c : {Case{false, 10001}, Case{true, 10001}, Case{false, 5001}}) {
    SCOPED_TRACE(c.english ? "english" : "japanese");
    SCOPED_TRACE(c.units);
    std::string text;
    for (int i = 0; i < c.units; ++i) text += c.english ? "w " : "\x82\xA0";  // あ
    SpeechRig rig;
    // The English text is built with a blank after each word, and Trim removes the last one.
    rig.speech->BuildMarkedText(c.english, c.english ? std::string(textrules::Trim(text)) : text);
    const std::string& marked = rig.speech->MarkedText;
    const std::string unit = c.english ? "w" : "\x82\xA0";
    EXPECT_EQ(Count(marked, "\\Mrk=5001\\"), 1u);
    EXPECT_EQ(Count(marked, "\\Mrk=10000\\"), c.units >= 10000 ? 2u : 1u);
    // The count covers the numbers 0 to units plus the closing mark: 5001 units give 5002 + 1 =
    // 5003 tags.
    EXPECT_EQ(Count(marked, "\\Mrk="), static_cast<std::size_t>(c.units) + 2);
    const std::string tail = unit + "\\Mrk=" + std::to_string(c.units) + "\\\\Mrk=10000\\";
    // The sizes are unsigned, so if marked were shorter than tail the subtraction below would wrap
    // around and substr would throw.
    ASSERT_GE(marked.size(), tail.size());
    EXPECT_EQ(marked.substr(marked.size() - tail.size()), tail);
  }
}

}  // namespace
