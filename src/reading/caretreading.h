#pragma once
// Picking what to read aloud from the Listen & Read text: from the caret, or the word
// at the caret. Texts here have CR LF line breaks, as the reading text is kept.

#include <QString>

namespace caretreading {

// The 1-based start of the word at the caret: the largest k with 1 <= k <= caret and
// text[k] a blank (0x20), else 1. caret = number of characters before the caret.
// Only the blank counts: at the start of a line the search goes into the previous line.
int FindWordStart(const QString& text, int caret);

// The text from the word start to its end, trimmed.
QString TextFromCaret(const QString& text, int caret);

// The longest word piece that is read aloud.
constexpr int kMaxWordPiece = 20;

// The word at the caret: normally the blank before the word followed by the word; the
// rest of the text when no blank follows. Longer than kMaxWordPiece means refused.
QString WordAtCaret(const QString& text, int caret);

// Plain text with "\n" breaks (as a text box gives it) to CR LF breaks, and a caret
// position in the first to the same place in the second.
QString ToCrLf(const QString& plain);
int CaretToCrLf(const QString& plain, int caret);

}  // namespace caretreading
