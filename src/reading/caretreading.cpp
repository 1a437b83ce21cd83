/*
 * Finds the text to read by searching back from the caret for a blank, and converts text and caret
 * to CR LF breaks.
 */
#include "reading/caretreading.h"

#include "shared/textrules.h"

namespace caretreading {

int FindWordStart(const QString& text, int caret) {
  for (int k = std::min<int>(caret, static_cast<int>(text.size())); k >= 1; --k)
    if (text.at(k - 1) == QLatin1Char(' ')) return k;
  return 1;
}

QString TextFromCaret(const QString& text, int caret) {
  return textrules::Trim(QStringView(text).mid(FindWordStart(text, caret) - 1)).toString();
}

QString WordAtCaret(const QString& text, int caret) {
  const int k = FindWordStart(text, caret);
  const QString rest = textrules::Trim(QStringView(text).mid(k - 1)).toString();
  // Counted in the trimmed text, p makes up for the leading blank: in "ab cd ef" with caret 4, k
  // and p are both 3 and the piece is " cd".
  const qsizetype p = rest.indexOf(QLatin1Char(' ')) + 1;
  return p > 0 ? text.mid(k - 1, p) : rest;
}

QString ToCrLf(const QString& plain) {
  QString out = plain;
  // Existing pairs are reduced first, or the next step would give them a second CR.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return out;
}

int CaretToCrLf(const QString& plain, int caret) {
  const int bounded = std::clamp(caret, 0, static_cast<int>(plain.size()));
  return bounded + static_cast<int>(plain.left(bounded).count(QLatin1Char('\n')));
}

}  // namespace caretreading
