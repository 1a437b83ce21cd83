#pragma once
// The contents (.hhc) and index (.hhk) files of a help file: nested lists of
// sitemap objects, each with a name and the pages it leads to.

#include <QString>
#include <QStringList>
#include <vector>

struct TSitemapEntry {
  QString Name;
  QStringList Locals;  // the pages, as written in the file; empty for a heading
  // How an index keyword is read ("Reading" parameter, kana), for keywords written in
  // kanji; empty: the name is its own reading.
  QString Reading;
  std::vector<TSitemapEntry> Children;

  QString Local() const { return Locals.isEmpty() ? QString() : Locals.front(); }
};

// Parses the text of a contents or index file. Anything that is not a sitemap
// object or a list is skipped; unclosed lists end with the text.
std::vector<TSitemapEntry> ParseSitemap(const QString& text);

// Sorts index entries, and the children of each, in the order of their readings
// (Japanese collation: Latin letters and digits first, then kana in gojūon order,
// hiragana and katakana alike; numbers by value). Equal readings keep file order.
void SortByReading(std::vector<TSitemapEntry>& entries);

// Every entry, depth first, parents before their children.
std::vector<const TSitemapEntry*> FlattenSitemap(const std::vector<TSitemapEntry>& entries);
