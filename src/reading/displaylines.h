#pragma once
// Long lines of a reading text shown as several display lines. A text box lays out
// and paints a whole line for every caret move, so a line of many thousand
// characters makes every key slow; cutting it into display lines of bounded length
// keeps a key's cost independent of the text. The cuts exist only on screen: the
// text read aloud and every caret position count without them.

#include <QString>
#include <vector>

namespace displaylines {

// The longest display line.
constexpr qsizetype kDisplayLineLimit = 1024;

struct TDisplayText {
  QString Shown;                 // the text with a "\n" at every cut
  std::vector<qsizetype> Cuts;   // positions in Shown of the added "\n", ascending
};

// Cuts every line ("\n" breaks) longer than limit: after the last blank of the second
// half of each piece, else after limit characters (never inside a surrogate pair).
TDisplayText Cut(const QString& text, qsizetype limit = kDisplayLineLimit);

// Shown without the cuts: the text Cut was given.
QString Uncut(const QString& shown, const std::vector<qsizetype>& cuts);

// A position in Shown to the same place in the uncut text.
qsizetype UncutPosition(qsizetype shownPosition, const std::vector<qsizetype>& cuts);

}  // namespace displaylines
