/*
 * Breaks long lines for display and maps text and positions back. Cut records where each added
 * break lands in Shown; Uncut and UncutPosition need that same ascending list to tell added breaks
 * from the text's own.
 */
#include "reading/displaylines.h"

#include <algorithm>

namespace displaylines {

TDisplayText Cut(const QString& text, qsizetype limit) {
  TDisplayText result;
  // With a limit of 1, stepping back from a surrogate pair below would leave an empty piece and
  // the loop would never end.
  limit = std::max<qsizetype>(limit, 2);
  const qsizetype n = text.size();
  result.Shown.reserve(n + n / limit + 1);
  qsizetype lineStart = 0;
  while (lineStart <= n) {
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
    if (lineEnd < 0) lineEnd = n;
    qsizetype start = lineStart;
    while (lineEnd - start > limit) {
      qsizetype cut = start + limit;
      for (qsizetype k = cut; k > start + limit / 2; --k)
        if (text.at(k - 1) == QLatin1Char(' ')) {
          cut = k;
          break;
        }
      if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate()) --cut;
      result.Shown += QStringView(text).mid(start, cut - start);
      result.Cuts.push_back(result.Shown.size());
      result.Shown += QLatin1Char('\n');
      start = cut;
    }
    result.Shown += QStringView(text).mid(start, lineEnd - start);
    if (lineEnd < n) result.Shown += QLatin1Char('\n');
    lineStart = lineEnd + 1;
  }
  return result;
}

QString Uncut(const QString& shown, const std::vector<qsizetype>& cuts) {
  if (cuts.empty()) return shown;
  QString text;
  text.reserve(shown.size());
  qsizetype from = 0;
  for (const qsizetype cut : cuts) {
    if (cut < from || cut >= shown.size()) break;
    text += QStringView(shown).mid(from, cut - from);
    from = cut + 1;
  }
  text += QStringView(shown).mid(from);
  return text;
}

// A position on an added break and the one just after it map to the same place: with a cut at
// 1024, both 1024 and 1025 give 1024.
qsizetype UncutPosition(qsizetype shownPosition, const std::vector<qsizetype>& cuts) {
  // Every cut before the position takes one character away.
  const auto before = std::lower_bound(cuts.begin(), cuts.end(), shownPosition) - cuts.begin();
  return shownPosition - static_cast<qsizetype>(before);
}

}  // namespace displaylines
