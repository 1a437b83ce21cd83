/*
 * Pins down how a caret position picks the piece of text to be read. Positions go in as characters
 * before the caret, and only a blank ends a word: tabs and line breaks stay inside the piece.
 * WordAtCaret takes one word, TextFromCaret everything from the word's start on, and FindWordStart
 * gives that start counted from 1. ToCrLf and CaretToCrLf must be used as a pair, since each line
 * break before the caret shifts it by one.
 */
#include <gtest/gtest.h>

#include "reading/caretreading.h"

using namespace caretreading;

namespace {

struct WordCase {
  const char* name;
  QString text;
  int caret;
  QString expected;
};

TEST(CaretReading, WordAtCaret) {
  const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
  const QString nineteen = twenty.left(19);
  // A piece carries the blank before its word. The first word has none, so it takes the one after
  // it.
  const std::vector<WordCase> cases = {
      {"first word of the text", QStringLiteral("Hello world foo"), 2, QStringLiteral("Hello ")},
      {"caret before the text", QStringLiteral("Hello world foo"), 0, QStringLiteral("Hello ")},
      {"word in the middle", QStringLiteral("Hello world foo"), 8, QStringLiteral(" world")},
      {"caret right after a blank", QStringLiteral("Hello world foo"), 6, QStringLiteral(" world")},
      {"last word without blank", QStringLiteral("Hello world foo"), 14, QStringLiteral("foo")},
      {"first word of a later line", QStringLiteral("one two\r\nthree four"), 10, QStringLiteral(" two\r\nthree")},
      {"20 letters after a blank", QStringLiteral("x ") + twenty + QStringLiteral(" y"), 5, QStringLiteral(" ") + twenty},
      {"19 letters after a blank", QStringLiteral("x ") + nineteen + QStringLiteral(" y"), 5, QStringLiteral(" ") + nineteen},
  };
  for (const auto& c : cases) EXPECT_EQ(WordAtCaret(c.text, c.caret), c.expected) << c.name;
  // The blank counts too: 20 letters make 21 characters, over the limit, and 19 make exactly 20,
  // which still fits.
  EXPECT_GT(WordAtCaret(QStringLiteral("x ") + twenty + QStringLiteral(" y"), 5).size(), kMaxWordPiece);
  EXPECT_LE(WordAtCaret(QStringLiteral("x ") + nineteen + QStringLiteral(" y"), 5).size(), kMaxWordPiece);
}

TEST(CaretReading, WordStartCountsOnlyTheBlank) {
  EXPECT_EQ(FindWordStart(QStringLiteral("ab cd"), 0), 1);
  EXPECT_EQ(FindWordStart(QStringLiteral("ab cd"), 2), 1);
  EXPECT_EQ(FindWordStart(QStringLiteral("ab cd"), 3), 3);
  EXPECT_EQ(FindWordStart(QStringLiteral("ab cd"), 5), 3);
  // Tabs and line breaks separate nothing.
  EXPECT_EQ(FindWordStart(QStringLiteral("ab\tcd\r\nef"), 8), 1);
  // A caret beyond the end is accepted and treated as one at the end.
  EXPECT_EQ(FindWordStart(QStringLiteral("ab"), 99), 1);
}

TEST(CaretReading, TextFromCaret) {
  EXPECT_EQ(TextFromCaret(QStringLiteral("Hello world foo\r\n"), 8), QStringLiteral("world foo"));
  EXPECT_EQ(TextFromCaret(QStringLiteral("  Hello"), 0), QStringLiteral("Hello"));
  EXPECT_EQ(TextFromCaret(QStringLiteral("a\r\nb c"), 4), QStringLiteral("a\r\nb c"));
}

TEST(CaretReading, PlainTextToCrLf) {
  const QString plain = QStringLiteral("one two\nthree four");
  EXPECT_EQ(ToCrLf(plain), QStringLiteral("one two\r\nthree four"));
  // Nine characters lie before the caret, one of them the line break that becomes two, hence 10.
  EXPECT_EQ(CaretToCrLf(plain, 9), 10);  // inside "three"
  EXPECT_EQ(CaretToCrLf(plain, 3), 3);
  EXPECT_EQ(CaretToCrLf(plain, 100), static_cast<int>(plain.size()) + 1);
}

}  // namespace
