/*
 * Pins the rules for cutting text into lines, comma items and integers and for trimming it, with
 * tables that pair an input with its exact result. The byte functions meet characters of two
 * bytes, so some rows use one whose second byte looks like ASCII. Joining undoes splitting only up
 * to the kind of break: whatever ended a line comes back as CR LF.
 */
#include <gtest/gtest.h>

#include "shared/textrules.h"

using textrules::Lines;

struct LinesCase {
  const char* name;
  std::string bytes;
  Lines expected;
};

TEST(SplitLines, LineRules) {
  // CR LF counts as one break but LF CR as two, hence the empty line between a and b. A break at
  // the very end opens no further line. The strings with a NUL give their length, 13 and 4, since
  // a plain literal would stop at it.
  const std::vector<LinesCase> cases = {
      {"empty", "", {}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lone lf", "a\nb", {"a", "b"}},
      {"lone cr", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"lf cr is two breaks", "a\n\rb", {"a", "", "b"}},
      {"empty lines kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
      {"nul ends the text", std::string("ab\r\ncd\0ef\r\ngh", 13), {"ab", "cd"}},
      {"nul first", std::string("\0abc", 4), {}},
      {"single break", "\n", {""}},
      {"lead byte at the end", "x\r\n\x83", {"x", "\x83"}},
  };
  for (const auto& c : cases) EXPECT_EQ(textrules::SplitLines(c.bytes), c.expected) << c.name;
}

TEST(SplitLines, JoinGivesCrLfAfterEveryLine) {
  EXPECT_EQ(textrules::JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(textrules::JoinLinesCrLf({}), "");
}

struct CommaCase {
  std::string text;
  std::vector<std::string> items;
};

TEST(SplitCommaText, Rule) {
  // Blanks next to a comma belong to it, so "1, ,2" has one empty item in the middle. A leading
  // comma gives an empty item, a trailing one gives none. A quote counts only at the start of an
  // item; inside quotes a doubled one stands for itself, and a missing closing quote ends with the
  // text.
  const std::vector<CommaCase> cases = {
      {"0,0,0,0,0", {"0", "0", "0", "0", "0"}},
      {"1, 2, 3, 4, 5", {"1", "2", "3", "4", "5"}},
      {"1 2 3 4 5", {"1", "2", "3", "4", "5"}},
      {"  1 ,\t2 ", {"1", "2"}},
      {"1,,2", {"1", "", "2"}},
      {",1", {"", "1"}},
      {"1,2,", {"1", "2"}},
      {"1, ,2", {"1", "", "2"}},
      {"   ", {}},
      {"", {}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"open", {"open"}},
      {"\"\"", {""}},
      {"a\"b", {"a\"b"}},
      // A double-byte character inside quotes is copied whole.
      {"\"\x83\x5c\",1", {"\x83\x5c", "1"}},
      // Bytes above 0x7F end nothing.
      {"\x82\xa0\x82\xa2,x", {"\x82\xa0\x82\xa2", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(textrules::SplitCommaText(c.text), c.items) << c.text;
}

struct IntCase {
  const char* text;
  std::optional<std::int32_t> value;
};

TEST(ParseInt, Rule) {
  // Hexadecimal may use all 32 bits, so $FFFFFFFF wraps to -1, while decimal must lie in the
  // signed range. Blanks are refused, not skipped, so callers have to trim first.
  const std::vector<IntCase> cases = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-3", -3},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0XfF", 255},
      {"$FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"-$10", -16},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"a", std::nullopt},
      {"1a", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(textrules::ParseInt(c.text), c.value) << c.text;
}

TEST(Trim, BlanksAndControlCharacters) {
  EXPECT_EQ(textrules::Trim(" \t\r\nab c\r\n "), "ab c");
  EXPECT_EQ(textrules::Trim("   "), "");
  EXPECT_EQ(textrules::TrimRight("  x \r\n"), "  x");
  // The double-byte ideographic space is not a blank.
  EXPECT_EQ(textrules::Trim("\x81\x40"), "\x81\x40");
}

// The reading text is trimmed as UTF-16 by the same rule as bytes.
TEST(Trim, Utf16FollowsTheByteRule) {
  const struct {
    const char* name;
    QString text;
    QString trimmed;
  } cases[] = {
      {"blanks_and_controls", QStringLiteral(" \t\r\nab c\r\n "), QStringLiteral("ab c")},
      {"blanks_only", QStringLiteral("   "), QString()},
      {"ideographic_space_kept", QStringLiteral("\u3000x\u3000"), QStringLiteral("\u3000x\u3000")},
      {"nbsp_kept", QStringLiteral("\u00a0x"), QStringLiteral("\u00a0x")},
  };
  // A null QString equals an empty one, so the blanks_only row accepts either.
  for (const auto& c : cases) EXPECT_EQ(textrules::Trim(QStringView(c.text)).toString(), c.trimmed) << c.name;
}
