/*
 * Keeps the text and title of each page in folded form and answers a query by scanning the pages
 * in turn. The query is folded the same way and cut at blanks into words, and a page drops out at
 * the first word that neither its text nor its title holds. Counts are weighted, summed and used
 * to order the result.
 */
#include "platform/help/helpsearch.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
constexpr int kExcerptBefore = 20;
constexpr int kExcerptLength = 60;

int CountOf(const QString& text, const QString& word) {
  int count = 0;
  // Resumes after the whole word, so "aaa" holds "aa" once. The word must not be empty, or the
  // position would never advance; Find ensures this by skipping empty parts.
  for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) ++count;
  return count;
}
}  // namespace

QString THelpSearch::Fold(const QString& text) { return text.normalized(QString::NormalizationForm_KC).toCaseFolded(); }

void THelpSearch::AddPage(const QString& path, const QString& title, const QString& plainText) {
  // The excerpt is taken from the folded text, so that hit positions agree with it.
  pages_.push_back({path, title, Fold(plainText), Fold(title)});
}

std::vector<THelpHit> THelpSearch::Find(const QString& query) const {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words = Fold(query).split(blanks, Qt::SkipEmptyParts);
  std::vector<THelpHit> hits;
  if (words.isEmpty()) return hits;
  for (const TPage& page : pages_) {
    int total = 0;
    bool all = true;
    for (const QString& w : words) {
      const int inText = CountOf(page.FoldedText, w);
      const int inTitle = CountOf(page.FoldedTitle, w);
      if (inText + inTitle == 0) {
        all = false;
        break;
      }
      // A word of the title weighs like several in the text.
      total += inText + 5 * inTitle;
    }
    if (!all) continue;
    THelpHit hit{page.Path, page.Title, total, {}};
    // Only the first query word places the excerpt, which stays empty when that word stands in the
    // title alone. A hit at 50 gives from = 30 and shows positions 30 to 89.
    const qsizetype first = page.FoldedText.indexOf(words.front());
    if (first >= 0) {
      const qsizetype from = std::max<qsizetype>(0, first - kExcerptBefore);
      hit.Excerpt = page.FoldedText.mid(from, kExcerptLength);
      if (from > 0) hit.Excerpt.prepend(QStringLiteral("…"));
      if (from + kExcerptLength < page.FoldedText.size()) hit.Excerpt.append(QStringLiteral("…"));
    }
    hits.push_back(std::move(hit));
  }
  // Stable, so pages with equal totals keep the order in which they were added.
  std::stable_sort(hits.begin(), hits.end(), [](const THelpHit& a, const THelpHit& b) { return a.Hits > b.Hits; });
  return hits;
}
