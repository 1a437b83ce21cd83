#pragma once
// The contents (.hhc) and index (.hhk) files of a help file: nested lists of
// sitemap objects, each with a name and the pages it leads to.

#include <QString>
#include <QStringList>
#include <vector>

struct TSitemapEntry {
  QString Name;
  QStringList Locals;  // the pages, as written in the file; empty for a heading
  std::vector<TSitemapEntry> Children;

  QString Local() const { return Locals.isEmpty() ? QString() : Locals.front(); }
};

// Parses the text of a contents or index file. Anything that is not a sitemap
// object or a list is skipped; unclosed lists end with the text.
std::vector<TSitemapEntry> ParseSitemap(const QString& text);

// Every entry, depth first, parents before their children.
std::vector<const TSitemapEntry*> FlattenSitemap(const std::vector<TSitemapEntry>& entries);
