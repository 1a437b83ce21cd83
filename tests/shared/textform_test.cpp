#include <gtest/gtest.h>

#include "shared/textform.h"

using textform::TEncoding;

namespace {

struct TDetectCase {
  const char* name;
  std::string bytes;
  TEncoding expected;
};

// Code page 932 bytes are written out so that the rows do not lean on the converter.
const TDetectCase kDetectCases[] = {
    {"cp932 lesson", "\x82\xB1\x82\xEA\x82\xCD\x83y\x83\x93\x82\xC5\x82\xB7\x81" "B\r\nThis is a pen.\r\n\r\n", TEncoding::Cp932},
    {"ascii only", "This is a pen.\r\nA pen.\r\n", TEncoding::Cp932},
    {"empty", "", TEncoding::Cp932},
    {"utf8 lesson", "これはペンです。\nThis is a pen.\n\n", TEncoding::Utf8},
    {"utf8 with mark", "\xEF\xBB\xBFこれはペンです。\r\nThis is a pen.\r\n", TEncoding::Utf8},
    {"mark alone", "\xEF\xBB\xBF", TEncoding::Utf8},
    // "あい" is valid code page 932 too (four kanji and kana misread); UTF-8 reads it as kana.
    {"utf8 whose bytes are also cp932", "\xE3\x81\x82\xE3\x81\x84", TEncoding::Utf8},
    {"utf8 english with accent", "A caf\xC3\xA9 by the river.\n", TEncoding::Utf8},
    // "It’s" reads as two kanji in code page 932, the "s" taken as a trail byte.
    {"utf8 curly quote", "It\xE2\x80\x99s.\n", TEncoding::Utf8},
    // Half-width katakana pairs ("ﾆｶ ﾏｷ ﾎｼ") that happen to be valid UTF-8 ("ƶ Ϸ μ").
    {"cp932 half-width katakana valid as utf8", "\xC6\xB6 \xCF\xB7 \xCE\xBC", TEncoding::Cp932},
    // "ﾃア" (half-width te, full-width a) is valid UTF-8 as "ÃA".
    {"cp932 lesson line valid as utf8", "\xC3\x83" "A\r\nTea.\r\n\r\n", TEncoding::Cp932},
    {"overlong form is no utf8", "\xC0\xAF\xC0\xAF", TEncoding::Cp932},
    {"surrogate is no utf8", "\xED\xA0\x80", TEncoding::Cp932},
    {"mark before invalid utf8", "\xEF\xBB\xBF\x82\xA0", TEncoding::Cp932},
    // A NUL byte ends the text: what follows does not decide.
    {"utf8 before a nul", std::string("これは\n\0\x82\xA0", 12), TEncoding::Utf8},
};

}  // namespace

TEST(TextForm, DetectsTheEncoding) {
  for (const auto& c : kDetectCases) {
    EXPECT_EQ(textform::DetectEncoding(c.bytes), c.expected) << c.name;
  }
}

TEST(TextForm, Cp932IsSplitAndJoinedByTheLineRules) {
  const std::string bytes = "\x82\xA0\r\nA\nB\r";
  const textform::TDecoded d = textform::Decode(bytes);
  EXPECT_EQ(d.Form.Encoding, TEncoding::Cp932);
  EXPECT_EQ(d.Lines, textrules::SplitLines(bytes));
  EXPECT_TRUE(d.SourceLines.empty());
  EXPECT_EQ(textform::Encode(d.Form, d.Lines, d.SourceLines), "\x82\xA0\r\nA\r\nB\r\n");
}

TEST(TextForm, Utf8KeepsItsMarkLineBreaksAndBytes) {
  struct TCase {
    const char* name;
    std::string bytes;
    bool mark;
    std::string lineEnd;
    bool finalLineEnd;
  };
  const TCase cases[] = {
      {"lf", "あ\nA\n\n", false, "\n", true},
      {"crlf with mark", "\xEF\xBB\xBFあ\r\nA\r\n\r\n", true, "\r\n", true},
      {"cr without final break", "あ\rA\r0,0,0,0,0", false, "\r", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const textform::TDecoded d = textform::Decode(c.bytes);
    ASSERT_EQ(d.Form.Encoding, TEncoding::Utf8);
    EXPECT_EQ(d.Form.ByteOrderMark, c.mark);
    EXPECT_EQ(d.Form.LineEnd, c.lineEnd);
    EXPECT_EQ(d.Form.FinalLineEnd, c.finalLineEnd);
    ASSERT_EQ(d.Lines.size(), 3u);
    EXPECT_EQ(d.Lines[0], "\x82\xA0");  // "あ" in code page 932
    EXPECT_FALSE(d.BadLine.has_value());
    EXPECT_EQ(textform::Encode(d.Form, d.Lines, d.SourceLines), c.bytes);
  }
}

TEST(TextForm, UnchangedLinesKeepCharactersTheCodePageFolds) {
  // U+301C and U+FF5E both become 0x8160; "¥" becomes 0x5C. The file keeps its own.
  const std::string bytes = "〜と～\n\xC2\xA5" "500\n\n";
  textform::TDecoded d = textform::Decode(bytes);
  ASSERT_EQ(d.Form.Encoding, TEncoding::Utf8);
  EXPECT_EQ(d.Lines[0], "\x81\x60\x82\xC6\x81\x60");
  d.Lines[2] = "1,0,0,0,0";
  EXPECT_EQ(textform::Encode(d.Form, d.Lines, d.SourceLines), "〜と～\n\xC2\xA5" "500\n1,0,0,0,0\n");
}

TEST(TextForm, NamesTheFirstLineTheCodePageCannotHold) {
  const textform::TDecoded d = textform::Decode("あ\nA caf\xC3\xA9.\n\n😀\n");
  ASSERT_EQ(d.Form.Encoding, TEncoding::Utf8);
  ASSERT_TRUE(d.BadLine.has_value());
  EXPECT_EQ(*d.BadLine, 1u);
  EXPECT_EQ(textform::JoinAsRead(d), "あ\r\nA caf\xC3\xA9.\r\n\r\n😀\r\n");
}
