/*
 * Turns a string into text runs and control items in one left-to-right pass. At each backslash
 * ParseTaggedText asks ReadTag whether a whole tag starts there; if so, the pending run is flushed
 * first, so items keep the order of the text, and the scan resumes after the closing backslash.
 * Otherwise the backslash joins the run and the scan moves on one character.
 */
#include "platform/speechengine/taggedtext.h"

#include <climits>

namespace speechengine {

namespace {

bool IsAsciiLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads a tag starting at text[pos] == '\'. On success sets name, value and the
// position just after the closing backslash.
bool ReadTag(const QString& text, qsizetype pos, QString& name, int& value, qsizetype& end) {
  qsizetype i = pos + 1;
  const qsizetype nameStart = i;
  while (i < text.size() && IsAsciiLetter(text[i])) ++i;
  if (i == nameStart || i >= text.size() || text[i] != u'=') return false;
  name = text.mid(nameStart, i - nameStart);
  ++i;
  bool negative = false;
  if (i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  const qsizetype digitStart = i;
  long long number = 0;
  while (i < text.size() && IsAsciiDigit(text[i])) {
    // Growth stops once the number reaches INT_MAX, so a long digit string can't overflow long
    // long: 99999999999 stays at 9999999999 and is then clamped to 2147483647.
    if (number < INT_MAX) number = number * 10 + (text[i].unicode() - u'0');
    ++i;
  }
  if (i == digitStart || i >= text.size() || text[i] != u'\\') return false;
  if (number > INT_MAX) number = INT_MAX;
  value = static_cast<int>(negative ? -number : number);
  end = i + 1;
  return true;
}

}  // namespace

std::vector<TagItem> ParseTaggedText(const QString& text) {
  std::vector<TagItem> items;
  QString run;
  // An empty run adds no item, so adjacent tags get no empty text between them.
  auto flush = [&] {
    if (!run.isEmpty()) items.push_back({TagItem::Kind::Text, 0, run});
    run.clear();
  };
  qsizetype i = 0;
  while (i < text.size()) {
    QString name;
    int value = 0;
    qsizetype end = 0;
    if (text[i] == u'\\' && ReadTag(text, i, name, value, end)) {
      const QString upper = name.toUpper();
      TagItem::Kind kind = TagItem::Kind::Text;
      bool known = true;
      if (upper == u"SPD") kind = TagItem::Kind::Speed;
      else if (upper == u"PIT") kind = TagItem::Kind::Pitch;
      else if (upper == u"PAU") kind = TagItem::Kind::Pause;
      else if (upper == u"MRK") kind = TagItem::Kind::Mark;
      else known = false;
      flush();  // any tag ends the run of text before it
      if (known) items.push_back({kind, value, {}});
      i = end;
      continue;
    }
    run += text[i];
    ++i;
  }
  flush();
  return items;
}

}  // namespace speechengine
