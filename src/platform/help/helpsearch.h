#pragma once
// The search over the pages' text: every word of the query must occur in a page
// (letter case, full and half width ignored); pages with more hits come first.

#include <QString>
#include <vector>

struct THelpHit {
  QString Path;
  QString Title;
  int Hits = 0;
  QString Excerpt;  // the text around the first hit
};

class THelpSearch {
 public:
  void AddPage(const QString& path, const QString& title, const QString& plainText);
  std::vector<THelpHit> Find(const QString& query) const;
  int PageCount() const { return static_cast<int>(pages_.size()); }

  // Folds a text for comparison: compatibility forms (full-width letters, the
  // ideographic blank) to their plain forms, then letter case.
  static QString Fold(const QString& text);

 private:
  struct TPage {
    QString Path, Title, FoldedText, FoldedTitle;
  };
  std::vector<TPage> pages_;
};
