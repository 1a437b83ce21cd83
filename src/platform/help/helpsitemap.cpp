/*
 * Builds a tree of entries from the tags of a list file in one pass. ReadTag cuts out one tag at a
 * time and moves the position on, while ParseSitemap keeps a stack of open lists that decides
 * where a finished entry goes. The tree can then be sorted level by level or flattened. The
 * flattened pointers lead into the tree itself, so it must outlive them and must not be sorted or
 * changed while they are in use.
 */
#include "platform/help/helpsitemap.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/help/helptext.h"

namespace {

struct TTag {
  QString Name;  // lower case, "/" before the name of a closing tag
  QHash<QString, QString> Attributes;  // names in lower case
};

// Reads the tag that starts at text[pos] == '<' and moves pos past it.
std::optional<TTag> ReadTag(const QString& text, qsizetype& pos) {
  const qsizetype n = text.size();
  // A comment yields no tag but still moves pos, so the caller's loop goes on; an unclosed one
  // swallows the rest of the text.
  if (text.mid(pos, 4) == QLatin1String("<!--")) {
    const qsizetype end = text.indexOf(QLatin1String("-->"), pos + 4);
    pos = end < 0 ? n : end + 3;
    return std::nullopt;
  }
  qsizetype i = pos + 1;
  TTag tag;
  while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('>')) tag.Name += text[i++].toLower();
  // Each round consumes at least one character, which ends the loop on malformed tags too: a stray
  // "=" gives an empty name but is itself skipped.
  for (;;) {
    while (i < n && (text[i].isSpace() || text[i] == QLatin1Char('/'))) ++i;
    if (i >= n || text[i] == QLatin1Char('>')) break;
    QString name;
    while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('>')) name += text[i++].toLower();
    while (i < n && text[i].isSpace()) ++i;
    QString value;
    if (i < n && text[i] == QLatin1Char('=')) {
      ++i;
      while (i < n && text[i].isSpace()) ++i;
      if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
        const QChar quote = text[i++];
        const qsizetype end = text.indexOf(quote, i);
        // Without a closing quote the value runs to the end of the text.
        value = text.mid(i, (end < 0 ? n : end) - i);
        i = end < 0 ? n : end + 1;
      } else {
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('>')) value += text[i++];
      }
    }
    // When an attribute is repeated, the later value replaces the earlier one.
    if (!name.isEmpty()) tag.Attributes.insert(name, DecodeEntities(value));
  }
  pos = i < n ? i + 1 : n;
  return tag;
}

void Flatten(const std::vector<TSitemapEntry>& entries, std::vector<const TSitemapEntry*>& out) {
  for (const TSitemapEntry& e : entries) {
    out.push_back(&e);
    Flatten(e.Children, out);
  }
}

}  // namespace

std::vector<TSitemapEntry> ParseSitemap(const QString& text) {
  std::vector<TSitemapEntry> root;
  // The lists being filled; an entry's list of children is open while its <UL> is.
  std::vector<std::vector<TSitemapEntry>*> open;
  std::optional<TSitemapEntry> entry;
  qsizetype pos = 0;
  while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
    const std::optional<TTag> tag = ReadTag(text, pos);
    if (!tag) continue;
    std::vector<TSitemapEntry>* list = open.empty() ? &root : open.back();
    // The first <UL> opens the root list. A <UL> in a list that has no entry yet opens that same
    // list again, so that its </UL> has a level to close. Entry A, <UL>, entry B, </UL> puts B
    // into the children of A.
    if (tag->Name == QLatin1String("ul")) {
      // A nested list belongs to the entry before it.
      if (open.empty()) open.push_back(&root);
      else open.push_back(list->empty() ? list : &list->back().Children);
    } else if (tag->Name == QLatin1String("/ul")) {
      // A surplus </UL> is ignored, and entries after it go to the root.
      if (!open.empty()) open.pop_back();
    } else if (tag->Name == QLatin1String("object")) {
      if (tag->Attributes.value(QStringLiteral("type")).compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0)
        entry.emplace();
    } else if (tag->Name == QLatin1String("param") && entry) {
      const QString name = tag->Attributes.value(QStringLiteral("name")).toLower();
      const QString value = tag->Attributes.value(QStringLiteral("value"));
      // The first non-empty name and reading win, while each non-empty Local is kept in file
      // order.
      if (name == QLatin1String("name") && entry->Name.isEmpty()) entry->Name = value;
      else if (name == QLatin1String("local") && !value.isEmpty()) entry->Locals.push_back(value);
      else if (name == QLatin1String("reading") && entry->Reading.isEmpty()) entry->Reading = value;
    } else if (tag->Name == QLatin1String("/object") && entry) {
      // Only the innermost list grows. The pointers in open to the lists around it therefore stay
      // valid, even though push_back may move the entries of this one.
      list->push_back(std::move(*entry));
      entry.reset();
    }
  }
  return root;
}

void SortByReading(std::vector<TSitemapEntry>& entries) {
  QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
  // Compares runs of digits by value: "2" comes before "10".
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // A std::function, so that the lambda can call itself for the children; one collator serves all
  // levels.
  std::function<void(std::vector<TSitemapEntry>&)> sort = [&](std::vector<TSitemapEntry>& list) {
    std::stable_sort(list.begin(), list.end(), [&](const TSitemapEntry& a, const TSitemapEntry& b) {
      // An entry without a reading is compared by its name, so both kinds of keyword fall into one
      // order.
      return collator.compare(a.Reading.isEmpty() ? a.Name : a.Reading, b.Reading.isEmpty() ? b.Name : b.Reading) < 0;
    });
    for (TSitemapEntry& e : list) sort(e.Children);
  };
  sort(entries);
}

std::vector<const TSitemapEntry*> FlattenSitemap(const std::vector<TSitemapEntry>& entries) {
  std::vector<const TSitemapEntry*> out;
  Flatten(entries, out);
  return out;
}
