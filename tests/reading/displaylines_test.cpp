/*
 * Tests the cutting of long lines for display and the way back to the uncut text. Cut adds line
 * breaks and returns their positions along with the shown text. Uncut and UncutPosition need
 * exactly those positions, because an added break looks the same as one that was already in the
 * text.
 */
#include <gtest/gtest.h>

#include "reading/displaylines.h"

using namespace displaylines;

namespace {

TEST(DisplayLines, CutsOnlyLinesLongerThanTheLimit) {
  struct Case {
    const char* name;
    QString text;
    qsizetype limit;
    QString shown;
  };
  const QString pair = QString::fromUtf16(u"\U0001F600");  // one character in two code units
  // With limit 8, "abc def ghij" is cut after the blank at index 7, while the blank at index 1 of
  // "a bcdefghijk" is ignored. A surrogate pair at indexes 7 and 8 moves the cut forward to 7.
  const Case cases[] = {
      {"short lines stay", QStringLiteral("ab cd\nef"), 8, QStringLiteral("ab cd\nef")},
      {"a line of exactly the limit stays", QStringLiteral("abcdefgh\nx"), 8, QStringLiteral("abcdefgh\nx")},
      {"after the last blank of the second half", QStringLiteral("abc def ghij"), 8, QStringLiteral("abc def \nghij")},
      {"a blank in the first half is too early", QStringLiteral("a bcdefghijk"), 8, QStringLiteral("a bcdefg\nhijk")},
      {"without blanks after limit characters", QStringLiteral("abcdefghijklmnopqrs"), 8,
       QStringLiteral("abcdefgh\nijklmnop\nqrs")},
      {"never inside a surrogate pair", QStringLiteral("abcdefg") + pair + QStringLiteral("xyz"), 8,
       QStringLiteral("abcdefg\n") + pair + QStringLiteral("xyz")},
      {"each line on its own", QStringLiteral("abcdefghij\nklmnopqrst\n"), 8,
       QStringLiteral("abcdefgh\nij\nklmnopqr\nst\n")},
      {"empty text", QString(), 8, QString()},
      {"line breaks only", QStringLiteral("\n\n"), 8, QStringLiteral("\n\n")},
  };
  for (const Case& c : cases) {
    const TDisplayText display = Cut(c.text, c.limit);
    EXPECT_EQ(display.Shown, c.shown) << c.name;
    EXPECT_EQ(Uncut(display.Shown, display.Cuts), c.text) << c.name;
    // Cuts index the shown text, not the original one.
    for (const qsizetype cut : display.Cuts) EXPECT_EQ(display.Shown.at(cut), QLatin1Char('\n')) << c.name;
  }
}

TEST(DisplayLines, PositionsCountWithoutTheCuts) {
  const TDisplayText display = Cut(QStringLiteral("abcdefghijklmnopqrs"), 8);  // "abcdefgh\nijklmnop\nqrs"
  // The cuts are at 8 and 17. Positions 8 and 9, on either side of the first cut, both give 8; 21
  // lies behind both cuts and gives 19.
  const struct {
    qsizetype shown, uncut;
  } cases[] = {{0, 0}, {7, 7}, {8, 8}, {9, 8}, {10, 9}, {17, 16}, {18, 16}, {21, 19}};
  for (const auto& c : cases) EXPECT_EQ(UncutPosition(c.shown, display.Cuts), c.uncut) << c.shown;
}

}  // namespace
