/*
 * Checks the format rules of a lesson text, in which lines take turns as Japanese sentence,
 * English sentence and practice record. A line is judged on its code page 932 bytes, and its index
 * alone decides which of the three rules applies. The tests call the rules at three levels: the
 * single line functions, JudgeLine with an index, and CheckFormat over a whole text, where MarksOf
 * first encodes the lines and then turns the marks into their display texts. The error count goes
 * with the marks: one for each line that fails.
 */
#include "editor/formatcheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editortext.h"
#include "shared/codepage.h"

namespace {

// Calls value() at once, so the text has to fit code page 932. Lines that do not fit go through
// MarksOf, whose encoded lines carry a flag for that.
std::string Sjis(const QString& text) { return codepage::FromUnicode(text).value(); }

// Marks of a text whose lines end with "\n", as the editor hands it to the check.
std::vector<QString> MarksOf(const QString& text, int* errors = nullptr) {
  const editortext::TEncodedLines lines(text);
  const TFormatResult result = CheckFormat(lines.Lines());
  // The count is optional; a caller that wants the marks alone passes nothing.
  if (errors) *errors = result.ErrorCount;
  std::vector<QString> marks;
  for (TFormatMark m : result.Marks) marks.push_back(FormatMarkText(m));
  return marks;
}

struct TLineCase {
  const char* name;
  int role;  // 0 Japanese, 1 English, 2 practice record
  QString line;
  QString mark;
};

TEST(FormatCheck, EachLineByItsRole) {
  // Japanese needs at least one double-byte character, so full-width blanks pass while half-width
  // katakana, one byte each, do not; English allows these but no double-byte character. A record
  // needs five whole numbers parted by commas or blanks, may end with a comma, and may also be
  // empty. 2147483648 is one more than a signed 32-bit number holds.
  const std::vector<TLineCase> cases = {
      {"japanese sentence", 0, QStringLiteral("これはペンです。"), QStringLiteral("○ 和文")},
      {"japanese with ascii around", 0, QStringLiteral("  I am 学生 "), QStringLiteral("○ 和文")},
      {"japanese of half-width katakana only", 0, QStringLiteral("ｺﾚﾊﾍﾟﾝﾃﾞｽ"), QStringLiteral("× 和文")},
      {"japanese of full-width blanks only", 0, QStringLiteral("　　"), QStringLiteral("○ 和文")},
      {"japanese of half-width blanks only", 0, QStringLiteral("   "), QStringLiteral("× 和文")},
      {"japanese in ascii only", 0, QStringLiteral("This is a pen."), QStringLiteral("× 和文")},
      {"japanese empty", 0, QString(), QStringLiteral("× 和文")},
      {"english sentence", 1, QStringLiteral("This is a pen."), QStringLiteral("○ 英文")},
      {"english with half-width katakana", 1, QStringLiteral("Tokyo ﾄｳｷｮｳ"), QStringLiteral("○ 英文")},
      {"english with a full-width letter", 1, QStringLiteral("This is a ｐen."), QStringLiteral("× 英文")},
      {"english with a full-width blank", 1, QStringLiteral("This is　a pen."), QStringLiteral("× 英文")},
      {"english of half-width blanks only", 1, QStringLiteral("  \t "), QStringLiteral("× 英文")},
      {"english empty", 1, QString(), QStringLiteral("× 英文")},
      {"record zeros", 2, QStringLiteral("0,0,0,0,0"), QStringLiteral("○ 記録")},
      {"record with blanks after commas", 2, QStringLiteral("1, 2, 3, 4, 5"), QStringLiteral("○ 記録")},
      {"record of blanks between numbers", 2, QStringLiteral("0 0 0 0 0"), QStringLiteral("○ 記録")},
      {"record with a comma at the end", 2, QStringLiteral("0,0,0,0,0,"), QStringLiteral("○ 記録")},
      {"record with sign and hex", 2, QStringLiteral("-1,0,$A,0,0"), QStringLiteral("○ 記録")},
      {"record quoted item", 2, QStringLiteral("\"1\",0,0,0,0"), QStringLiteral("○ 記録")},
      {"record empty", 2, QString(), QStringLiteral("○ 記録")},
      {"record of four", 2, QStringLiteral("0,0,0,0"), QStringLiteral("× 記録")},
      {"record of six", 2, QStringLiteral("0,0,0,0,0,0"), QStringLiteral("× 記録")},
      {"record with an empty item", 2, QStringLiteral("0,,0,0,0"), QStringLiteral("× 記録")},
      {"record with a letter", 2, QStringLiteral("a,0,0,0,0"), QStringLiteral("× 記録")},
      {"record of blanks only", 2, QStringLiteral("   "), QStringLiteral("× 記録")},
      {"record beyond 32 bits", 2, QStringLiteral("2147483648,0,0,0,0"), QStringLiteral("× 記録")},
      {"record of full-width digits", 2, QStringLiteral("０,0,0,0,0"), QStringLiteral("× 記録")},
  };
  for (const TLineCase& c : cases) {
    const std::string bytes = Sjis(c.line);
    EXPECT_EQ(FormatMarkText(JudgeLine(static_cast<std::size_t>(c.role), TCheckedLine{bytes, true})), c.mark) << c.name;
    // The role follows the index alone.
    EXPECT_EQ(FormatMarkText(JudgeLine(static_cast<std::size_t>(c.role + 3), TCheckedLine{bytes, true})), c.mark)
        << c.name;
  }
}

TEST(FormatCheck, LineRulesTrimBlanksOfCodeOneToThirtyTwo) {
  // Control characters count as blanks too: 0x01 and 0x1f are trimmed and "Go." remains.
  EXPECT_TRUE(IsEnglishLine("\x01 Go.\x1f"));
  EXPECT_FALSE(IsEnglishLine("\x01\x1f "));
  EXPECT_TRUE(IsJapaneseLine("\t\x82\xa0\t"));
  // A trail byte in the lead-byte range is no second character.
  EXPECT_TRUE(IsJapaneseLine("\x82\x9f"));
  // The letter does not help: one double-byte character anywhere in the line spoils it.
  EXPECT_FALSE(IsEnglishLine("a\x82\x9f"));
  // The rule itself refuses an empty line; that an empty record passes is decided in JudgeLine, as
  // the table above shows.
  EXPECT_FALSE(IsRecordLine(""));
  EXPECT_TRUE(IsRecordLine("0,0,0,0,0"));
}

TEST(FormatCheck, FormatExampleIsClean) {
  // No count can be -1, so a 0 afterwards shows that the check has set it.
  int errors = -1;
  EXPECT_EQ(MarksOf(QStringLiteral("これはペンです。\nThis is a pen.\n\n"), &errors),
            (std::vector<QString>{QStringLiteral("○ 和文"), QStringLiteral("○ 英文"), QStringLiteral("○ 記録")}));
  EXPECT_EQ(errors, 0);
}

TEST(FormatCheck, FourLinesGiveFourMarksAndEveryFaultCounts) {
  int errors = -1;
  const auto marks = MarksOf(QStringLiteral("Pen\nペン\n1,2\n和文"), &errors);
  // The fourth line has index 3 and so takes the Japanese rule again. That its problem lacks the
  // other two lines is no error.
  EXPECT_EQ(marks, (std::vector<QString>{QStringLiteral("× 和文"), QStringLiteral("× 英文"), QStringLiteral("× 記録"),
                                         QStringLiteral("○ 和文")}));
  EXPECT_EQ(errors, 3);
}

TEST(FormatCheck, LinesAsTheyStand) {
  int errors = -1;
  // An empty line at the end is judged; a last problem with its Japanese line only passes.
  EXPECT_EQ(MarksOf(QStringLiteral("ペン\nPen.\n\n\n"), &errors).size(), 4u);
  // The third line is an empty record and passes; the fourth is empty as well but has the Japanese
  // role, which gives the one error.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(MarksOf(QStringLiteral("ペン\nPen.\n\nノート"), &errors).size(), 4u);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(MarksOf(QString(), &errors).empty());
  EXPECT_EQ(errors, 0);
}

TEST(FormatCheck, ALineTheCodePageCannotHoldFailsItsRoleAlone) {
  int errors = -1;
  // U+00E9 and an emoji have no code page 932 form; the lines around them are judged as usual.
  const auto marks = MarksOf(QStringLiteral("ペン\nCaf\u00e9\n0,0,0,0,0\n\U0001F600ペン\nPen.\n\u00e9"), &errors);
  EXPECT_EQ(marks,
            (std::vector<QString>{QStringLiteral("○ 和文"), QStringLiteral("× 英文"), QStringLiteral("○ 記録"),
                                  QStringLiteral("× 和文"), QStringLiteral("○ 英文"), QStringLiteral("× 記録")}));
  EXPECT_EQ(errors, 3);
}

TEST(FormatCheck, DescriptionAndCount) {
  // Only the beginning and the end are compared, so a change to the wording in between goes
  // unnoticed here.
  EXPECT_TRUE(FormatDescription().startsWith(QStringLiteral("書式　：　ひとつの問題は３行でひと組みです。 \r\n\r\n")));
  EXPECT_TRUE(FormatDescription().endsWith(QStringLiteral("（問題作成時には改行のみの空白行でOKです。）")));
  EXPECT_EQ(ErrorCountText(0), QStringLiteral("エラー数 0"));
  EXPECT_EQ(ErrorCountText(12), QStringLiteral("エラー数 12"));
}

}  // namespace
