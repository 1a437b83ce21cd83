#include "shared/displaytext.h"

#include <algorithm>

#include "shared/codepage.h"

namespace displaytext {

namespace {

// A cut at pos would split a surrogate pair.
bool SplitsPair(QStringView text, qsizetype pos) {
  return pos > 0 && pos < text.size() && text[pos - 1].isHighSurrogate() && text[pos].isLowSurrogate();
}

}  // namespace

QString Elide(QStringView text, TCut cut, qsizetype max) {
  if (text.size() <= max) return text.toString();
  const qsizetype room = std::max<qsizetype>(max - 1, 0);
  qsizetype head = cut == TCut::End ? room : (room + 1) / 2;
  qsizetype tail = room - head;
  if (SplitsPair(text, head)) --head;
  qsizetype tailStart = text.size() - tail;
  if (SplitsPair(text, tailStart)) ++tailStart;
  QString shown;
  shown.reserve(max);
  shown.append(text.first(head));
  shown.append(kEllipsis);
  shown.append(text.sliced(tailStart));
  return shown;
}

QString ElideCp932(std::string_view bytes, qsizetype max) {
  // A byte yields at most one UTF-16 unit, so max + 1 whole characters are enough to
  // know whether the text needs cutting; the cut never ends inside a double-byte pair.
  std::size_t end = 0;
  for (qsizetype n = 0; end < bytes.size() && n <= max; ++n) end += codepage::CharLength(bytes, end);
  return Elide(codepage::ToUnicode(bytes.substr(0, end)) + (end < bytes.size() ? QString(kEllipsis) : QString()),
               TCut::End, max);
}

QString ElideLines(const QString& message, qsizetype max) {
  QString shown;
  qsizetype start = 0;
  while (true) {
    const qsizetype end = message.indexOf(QStringLiteral("\r\n"), start);
    const QStringView line = QStringView(message).sliced(start, (end < 0 ? message.size() : end) - start);
    shown.append(Elide(line, TCut::Middle, max));
    if (end < 0) break;
    shown.append(QStringLiteral("\r\n"));
    start = end + 2;
  }
  return shown;
}

}  // namespace displaytext
