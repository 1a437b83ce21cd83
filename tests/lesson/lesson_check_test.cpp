/*
 * Checks which lesson files are accepted, and the exact bytes of the text given for the others. A
 * lesson is a run of problems of three lines each: Japanese, English, record. The table and the
 * random test write a file and load it with ReadLesson, while the other tests hand lines already
 * split to CheckLessonLines. Expected texts are put together from the code page 932 constants in
 * lessonbytes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "lesson/lesson.h"
#include "lesson_bytes.h"
#include "support/tempdatafolder.h"

using namespace lessonbytes;

namespace {

// The name also becomes part of the GoogleTest name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct TCheckCase {
  const char* name;
  std::string file;      // the lesson file's bytes
  std::string expected;  // empty: the file passes; otherwise the exact failure text
};

const std::string J = kPenJa;            // a valid Japanese line
const std::string E = "This is a pen.";  // a valid English line

std::vector<TCheckCase> CheckCases() {
  return {
      {"OneProblemEmptyRecord", J + "\r\n" + E + "\r\n\r\n", ""},
      {"OneProblemNoRecordLine", J + "\r\n" + E, ""},
      {"RecordOfZeros", J + "\r\n" + E + "\r\n0,0,0,0,0\r\n", ""},
      {"FourLinesPaddedFailOnEmptyEnglishLine5", J + "\r\n" + E + "\r\n\r\n" + J + "\r\n",
       LineFailure(kBadEnglish, 5, "")},
      {"ThreeTrailingEmptyLinesRemoved", J + "\r\n" + E + "\r\n1,2,3,4,5\r\n\r\n\r\n\r\n", ""},
      {"ZeroBytes", "", kEmptyFile},
      {"OnlyEmptyLines", "\r\n\n\r\r\n", kEmptyFile},
      {"NulRefusesTheFile", std::string("\0", 1) + J + "\r\n" + E + "\r\n", NulFailure(1)},
      {"BlankLineIsNotEmpty", " \r\n\r\n", LineFailure(kBadJapanese, 1, " ")},
      {"RecordOfFourNumbers", J + "\r\n" + E + "\r\n1,2,3,4\r\n", RecordFailure(3, "1,2,3,4")},
      {"RecordOfSixNumbers", J + "\r\n" + E + "\r\n1,2,3,4,5,6\r\n", RecordFailure(3, "1,2,3,4,5,6")},
      {"RecordBlanksAfterCommas", J + "\r\n" + E + "\r\n1, 2, 3, 4, 5\r\n", ""},
      {"RecordBlanksOnlyBetween", J + "\r\n" + E + "\r\n1 2\t3  4 5\r\n", ""},
      {"RecordOfBlanksOnly", J + "\r\n" + E + "\r\n   \r\n", RecordFailure(3, "   ")},
      {"RecordWithEmptyItem", J + "\r\n" + E + "\r\n1,,3,4,5\r\n", RecordFailure(3, "1,,3,4,5")},
      {"RecordWithLetter", J + "\r\n" + E + "\r\n1,2,a,4,5\r\n", RecordFailure(3, "1,2,a,4,5")},
      {"RecordTrailingCommaGivesNoItem", J + "\r\n" + E + "\r\n1,2,3,4,5,\r\n", ""},
      {"RecordHexSignsQuotes", J + "\r\n" + E + "\r\n$1F,x10,0x2,-3,\"+4\"\r\n", ""},
      {"RecordOutOfRange", J + "\r\n" + E + "\r\n2147483648,0,0,0,0\r\n",
       RecordFailure(3, "2147483648,0,0,0,0")},
      {"RecordFailureShowsWholeLongLine", J + "\r\n" + E + "\r\n1,2,3,4,5,6,7,8,9,10,11,12,13\r\n",
       RecordFailure(3, "1,2,3,4,5,6,7,8,9,10,11,12,13")},
      {"EnglishWithFullWidthChar", J + "\r\nThis is " + kPen + "\r\n\r\n",
       LineFailure(kBadEnglish, 2, "This is " + kPen)},
      {"EnglishWithFullWidthBlank", J + "\r\nHello" + kWideBlank + "World!\r\n\r\n",
       LineFailure(kBadEnglish, 2, "Hello" + kWideBlank + "World")},
      {"EnglishOfHalfWidthKatakana", J + "\r\n" + kHalfKana + "\r\n\r\n", ""},
      {"EnglishOfBlanksPasses", J + "\r\n   \r\n\r\n", ""},
      {"EnglishCutBeforeADoubleByteCharThatWouldNotFit", J + "\r\nabcdefghijk" + kSo + "\r\n\r\n",
       LineFailure(kBadEnglish, 2, "abcdefghijk")},
      {"JapaneseCutAtTwelveBytesOfWholeCharacters", kKanji + kKanji + kKanji + kKanji + "\r\n" + E + "\r\n\r\n", ""},
      {"MixedCutKeepsWholeCharactersUpToTwelveBytes", J + "\r\n" + "x" + kKanji + kKanji + kSo + "yz\r\n\r\n",
       LineFailure(kBadEnglish, 2, "x" + kKanji + kKanji + kSo + "y")},
      {"EnglishLoneLeadByteAtEnd", J + "\r\nabc\x81", LineFailure(kBadEnglish, 2, "abc\x81")},
      {"JapaneseAsciiOnly", "This is a pen.\r\n" + E + "\r\n\r\n",
       LineFailure(kBadJapanese, 1, "This is a pe")},
      {"JapaneseEmpty", "\r\n" + E + "\r\n\r\n", LineFailure(kBadJapanese, 1, "")},
      {"JapaneseHalfWidthKatakanaOnly", kHalfKana + "\r\n" + E + "\r\n", LineFailure(kBadJapanese, 1, kHalfKana)},
      {"JapaneseFullWidthBlankOnly", kWideBlank + "\r\n" + E + "\r\n", ""},
      {"JapaneseLoneLeadByteAtEnd", "abc\x81", LineFailure(kBadJapanese, 1, "abc\x81")},
      {"JapaneseUnconvertibleDoubleByte", "\x85\x40\r\n" + E + "\r\n", ""},
      {"JapaneseFirstTwelveBytesOfLongLine", std::string(40, 'x') + "\r\n" + E + "\r\n",
       LineFailure(kBadJapanese, 1, std::string(12, 'x'))},
      {"SecondProblemJapanese", J + "\r\n" + E + "\r\n\r\nabc\r\n" + E + "\r\n\r\n",
       LineFailure(kBadJapanese, 4, "abc")},
      // All Japanese lines come before any English line, all English before any record.
      {"JapaneseBeforeEnglish", J + "\r\n" + kKanji + "\r\n\r\nplain\r\n" + E + "\r\n\r\n",
       LineFailure(kBadJapanese, 4, "plain")},
      {"EnglishBeforeRecord", J + "\r\n" + E + "\r\nbad\r\n" + J + "\r\n" + kKanji + "\r\n\r\n",
       LineFailure(kBadEnglish, 5, kKanji)},
      {"FirstBadRecordReported", J + "\r\n" + E + "\r\n\r\n" + J + "\r\n" + E + "\r\n1\r\n" + J + "\r\n" + E + "\r\n2\r\n",
       RecordFailure(6, "1")},
  };
}

// Parameter names instead of byte dumps in the test list.
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.name; }

class LessonCheckTable : public ::testing::TestWithParam<TCheckCase> {};

TEST_P(LessonCheckTable, LoadGivesResult) {
  const TCheckCase& c = GetParam();
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", c.file);
  TLesson lesson;
  // Filled beforehand, so that a load that passes is seen to clear it.
  std::string error = "stale";
  const bool ok = ReadLesson(lesson, path, false, error);
  EXPECT_EQ(ok, c.expected.empty());
  EXPECT_EQ(error, c.expected);
  if (ok) {
    EXPECT_EQ(lesson.FLessonFileName, path);
    ASSERT_FALSE(lesson.FLines.empty());
    // Three lines to a problem, and one entry in FOrder for each problem.
    EXPECT_EQ(lesson.FLines.size() % 3, 0u);
    EXPECT_EQ(lesson.FOrder.size(), lesson.FLines.size() / 3);
  } else {
    // A refused file leaves nothing behind in the lesson, not even the lines that were good.
    EXPECT_TRUE(lesson.FLines.empty());
    EXPECT_TRUE(lesson.FOrder.empty());
    EXPECT_TRUE(lesson.FLessonFileName.isEmpty());
  }
  // Loading only reads the lesson file.
  EXPECT_EQ(folder.read("lesson.txt"), c.file);
}

INSTANTIATE_TEST_SUITE_P(Files, LessonCheckTable, ::testing::ValuesIn(CheckCases()),
                         [](const ::testing::TestParamInfo<TCheckCase>& p) { return std::string(p.param.name); });

TEST(LessonCheck, NormalisationStaysWhetherOrNotTheCheckPasses) {
  struct {
    textrules::Lines in;
    bool ok;
    textrules::Lines out;
  } cases[] = {
      {{J, E, "", "", "", ""}, true, {J, E, ""}},
      {{J, E, "1,2,3,4,5", "", "", ""}, true, {J, E, "1,2,3,4,5"}},
      {{J}, false, {J, "", ""}},
      {{J, E, "", J}, false, {J, E, "", J, "", ""}},
      {{J, E, "", J, E}, true, {J, E, "", J, E, ""}},
      {{J, " ", "", "", ""}, true, {J, " ", ""}},
      {{"x", E, "", "  "}, false, {"x", E, "", "  ", "", ""}},
      {{"", "", ""}, false, {}},
  };
  // Taken by reference because the check rewrites the lines in place; c.in is both its input and
  // its result.
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(CheckLessonLines(error, c.in), c.ok) << error;
    EXPECT_EQ(c.in, c.out);
    EXPECT_EQ(error.empty(), c.ok);
  }
}

TEST(LessonCheck, MegabyteLinesAreCheckedAndCut) {
  const std::string big(4 * 1024 * 1024, 'a');
  textrules::Lines lines{J, E, big};
  std::string error;
  EXPECT_FALSE(CheckLessonLines(error, lines));
  // A record line is quoted with its first 200 characters only.
  EXPECT_EQ(error, RecordFailure(3, std::string(200, 'a') + kCut));

  lines = {big, E, ""};
  error.clear();
  EXPECT_FALSE(CheckLessonLines(error, lines));
  // Japanese and English lines are quoted by twelve bytes, unlike the 200 characters of a record
  // line.
  EXPECT_EQ(error, LineFailure(kBadJapanese, 1, std::string(12, 'a')));

  // The double-byte characters come after 4 MiB of ASCII, so the line passes only if it is
  // searched to its end and not just in the part that would be quoted.
  std::string bigJa = big + kKanji;
  lines = {bigJa, big, ""};
  error.clear();
  EXPECT_TRUE(CheckLessonLines(error, lines)) << error.substr(0, 40);
}

TEST(LessonCheck, RecordLinesAreQuotedUpTo200CharactersCutBetweenCharacters) {
  const std::string k = kKanji.substr(0, 2);  // one double-byte character
  const auto repeat = [](const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
  };
  struct Case {
    const char* name;
    std::string line;
    std::string quoted;
  };
  // The limit counts characters, not bytes: 150 digits and 50 double-byte characters are 250 bytes
  // but 200 characters, and stay whole. 300 double-byte characters are cut to 200, which is 400
  // bytes, and the cut mark is added. None of these lines is five numbers, so each one fails and
  // gets quoted.
  const Case cases[] = {
      {"200 characters stay whole", std::string(200, '9'), std::string(200, '9')},
      {"201 characters are cut to 200", std::string(201, '9'), std::string(200, '9') + kCut},
      {"double-byte characters count once", std::string(150, '9') + repeat(k, 50), std::string(150, '9') + repeat(k, 50)},
      {"and are never split", repeat(k, 300), repeat(k, 200) + kCut},
      {"the cut falls between the bytes' characters", std::string(199, '9') + k + k, std::string(199, '9') + k + kCut},
      {"a lead byte at the end counts as a character", std::string(199, '9') + "\x88", std::string(199, '9') + "\x88"},
  };
  for (const Case& c : cases) {
    textrules::Lines lines{J, E, c.line};
    std::string error;
    EXPECT_FALSE(CheckLessonLines(error, lines)) << c.name;
    EXPECT_EQ(error, RecordFailure(3, c.quoted)) << c.name;
  }
}

// Random bytes never crash the load: it either passes with a sound lesson or fails with
// one of the check's texts, and the file stays as it was.
TEST(LessonCheck, RandomBytesLoadCleanlyOrFailWithText) {
  TempDataFolder folder;
  // A fixed seed gives the same rounds on each run, so a failing round number can be repeated.
  std::mt19937 gen(20240611u);
  // Drawn byte by byte, so double-byte characters also get torn apart. The last bytes sit at the
  // edges of the lead byte ranges: 0x81 and 0xFC are lead bytes, while 0x80, 0xA0 and 0xFD lie
  // just outside.
  const std::string alphabet = std::string("\r\n,  0123456789-") + kKanji + kHalfKana + "ab\x81\xFC\x80\xA0\xFD\xFF";
  int passed = 0, failed = 0;
  auto randomAscii = [&](int length) {
    std::string text;
    // 0x20 plus 0 to 0x5E: the printable ASCII characters up to 0x7E, so no line end or NUL gets
    // in.
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(0x20 + gen() % 0x5F));
    return text;
  };
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    // Four kinds in turn, 100 rounds of each.
    const int kind = round % 4;
    if (kind < 2) {
      // Any bytes at all, or bytes drawn from the characters that matter to the check.
      const int length = static_cast<int>(gen() % 300);
      for (int i = 0; i < length; ++i) {
        const auto r = gen();
        bytes.push_back(kind == 0 ? static_cast<char>(r & 0xFF) : alphabet[r % alphabet.size()]);
      }
    } else {
      // A valid lesson of random sentences; the last kind has one byte replaced at random.
      const int problems = 1 + static_cast<int>(gen() % 6);
      for (int k = 0; k < problems; ++k) {
        bytes += randomAscii(static_cast<int>(gen() % 10)) + kKanji + "\r\n";
        // Keeps the English line from being empty when the random part has length 0.
        bytes += 'x';
        bytes += randomAscii(static_cast<int>(gen() % 20)) + "\n";
        // The three lines of a problem end in CR LF, LF and CR, so each kind of line end is met.
        // The next problem never starts with LF, so this CR is not taken as half of a CR LF.
        bytes += (gen() % 2 ? std::string("0,1,2,3,4") : std::string()) + "\r";
      }
      if (kind == 3) bytes[gen() % bytes.size()] = static_cast<char>(gen() & 0xFF);
    }
    const QString path = folder.write("random.txt", bytes);
    TLesson lesson;
    std::string error;
    const bool ok = ReadLesson(lesson, path, round % 3 == 0, error);
    // Only the untouched lessons must pass. In the last kind the replaced byte may do no harm, so
    // either result is right.
    if (kind == 2) {
      EXPECT_TRUE(ok) << "round " << round << error;
    }
    if (ok) {
      ++passed;
      EXPECT_TRUE(error.empty());
      ASSERT_EQ(lesson.FLines.size() % 3, 0u);
      ASSERT_EQ(lesson.FOrder.size(), lesson.FLines.size() / 3);
      for (const auto& ref : lesson.FOrder) {
        ASSERT_EQ(ref.LineIndex % 3, 0);
        // A problem starts at LineIndex and takes the two lines after it: with six lines the
        // starts are 0 and 3, and 3 + 2 is still below 6.
        ASSERT_LT(static_cast<std::size_t>(ref.LineIndex) + 2, lesson.FLines.size());
      }
    } else {
      ++failed;
      const bool nul = bytes.find('\0') != std::string::npos;
      // The line number differs from round to round, so substr(5) drops the two line ends and the
      // "0" from the front, and the rest is looked for anywhere in the error.
      const bool known = nul ? error.find(NulFailure(0).substr(5)) != std::string::npos
                             : error == kEmptyFile || error.rfind(kBadJapanese, 0) == 0 ||
                         error.rfind(kBadEnglish, 0) == 0 || error.rfind(kBadRecord, 0) == 0;
      EXPECT_TRUE(known) << "round " << round;
    }
    ASSERT_EQ(folder.read("random.txt"), bytes);
  }
  // Random bytes almost never make a lesson; the valid rounds always do.
  EXPECT_GT(passed, 0);
  // Both counts must be above zero, or the checks of one branch would never have run.
  EXPECT_GT(failed, 0);
}

}  // namespace
