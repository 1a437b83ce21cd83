#include "reading/caretreading.h"

namespace caretreading {

int FindWordStart(const QString& text, int caret) {
  for (int k = std::min<int>(caret, static_cast<int>(text.size())); k >= 1; --k)
    if (text.at(k - 1) == QLatin1Char(' ')) return k;
  return 1;
}

QString TrimBlanks(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text.at(b).unicode() <= 32) ++b;
  while (e > b && text.at(e - 1).unicode() <= 32) --e;
  return text.mid(b, e - b);
}

QString TextFromCaret(const QString& text, int caret) {
  return TrimBlanks(text.mid(FindWordStart(text, caret) - 1));
}

QString WordAtCaret(const QString& text, int caret) {
  const int k = FindWordStart(text, caret);
  const QString rest = TrimBlanks(text.mid(k - 1));
  const qsizetype p = rest.indexOf(QLatin1Char(' ')) + 1;
  return p > 0 ? text.mid(k - 1, p) : rest;
}

QString ToCrLf(const QString& plain) {
  QString out = plain;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return out;
}

int CaretToCrLf(const QString& plain, int caret) {
  const int bounded = std::clamp(caret, 0, static_cast<int>(plain.size()));
  return bounded + static_cast<int>(plain.left(bounded).count(QLatin1Char('\n')));
}

}  // namespace caretreading
