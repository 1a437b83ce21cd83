/*
 * Converts the editor's text between file bytes and the "\n"-separated form used in memory, and
 * words the window's messages. Reading cuts at a NUL, decodes and then unifies the line breaks.
 * Writing trims, encodes and puts CR LF back, or reports the first character that cannot be
 * encoded. The format check takes a third way, TEncodedLines, which carries on past such
 * characters so that one bad line does not hide the others.
 */
#include "editor/editortext.h"

#include "shared/codepage.h"
#include "shared/displaytext.h"

namespace editortext {

// The write index never passes the read index, so a character is always read before its place is
// overwritten. "a\r\nb\rc" becomes "a\nb\nc", 6 characters down to 5. The text is taken by value,
// so the caller's string keeps its breaks.
QString UnifyLineBreaks(QString text) {
  // One pass in place: the text only shrinks.
  QChar* data = text.data();
  const qsizetype n = text.size();
  qsizetype out = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = data[i];
    if (c == QLatin1Char('\r')) {
      data[out++] = QLatin1Char('\n');
      // The LF of a CR LF pair is skipped, or the pair would give two line breaks.
      if (i + 1 < n && data[i + 1] == QLatin1Char('\n')) ++i;
    } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      data[out++] = QLatin1Char('\n');
    } else {
      data[out++] = c;
    }
  }
  text.truncate(out);
  return text;
}

QString FromFileBytes(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  // The cut comes before decoding, so nothing after the NUL reaches the text: the bytes "ab", NUL,
  // "cd" show as "ab".
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  return UnifyLineBreaks(codepage::ToUnicode(bytes));
}

TTextPlace PlaceOf(QStringView text, qsizetype index) {
  TTextPlace place;
  const QStringView before = text.left(index);
  place.Line = before.count(QLatin1Char('\n')) + 1;
  place.Column = index - (before.lastIndexOf(QLatin1Char('\n')) + 1) + 1;
  if (index < text.size()) {
    // A surrogate pair is taken whole, so that the message can show the character.
    const qsizetype len = text[index].isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    place.Character = text.mid(index, len).toString();
  }
  return place;
}

std::optional<std::string> ToFileBytes(QStringView text, TTextPlace* bad) {
  // Line feeds have a code below 32 too, so blank lines at the end go as well: "a\nb \n\n" is
  // written as "a", CR LF, "b", CR LF.
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].unicode() <= 32) --end;
  const QStringView kept = text.left(end);
  std::string converted;
  const qsizetype failed = codepage::AppendFromUnicode(kept, converted);
  if (failed >= 0) {
    // kept starts where text starts, so the failing index needs no shift to give the right line
    // and column.
    if (bad) *bad = PlaceOf(kept, failed);
    return std::nullopt;
  }
  std::string out;
  out.reserve(converted.size() + static_cast<std::size_t>(kept.count(QLatin1Char('\n'))) + 2);
  // A line feed byte is never part of a double-byte character.
  for (const char c : converted) {
    if (c == '\n') out += '\r';
    out += c;
  }
  out += "\r\n";
  return out;
}

TEncodedLines::TEncodedLines(QStringView text) {
  // Converts the whole text at once; a line holding a character the code page cannot
  // hold becomes an empty, unencodable line and the conversion goes on after it.
  std::vector<bool> unencodable;
  std::vector<std::size_t> badLines;
  qsizetype pos = 0;
  std::size_t linesBefore = 0;  // lines ended before pos
  // A UTF-16 unit takes at most two bytes in code page 932.
  bytes_.reserve(static_cast<std::size_t>(text.size()) * 2);
  while (pos < text.size()) {
    const std::size_t mark = bytes_.size();
    const qsizetype failed = codepage::AppendFromUnicode(text.mid(pos), bytes_);
    if (failed < 0) break;
    const qsizetype at = pos + failed;
    const qsizetype lineStart = text.left(at).lastIndexOf(QLatin1Char('\n')) + 1;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
    // Keep the bytes of the whole lines before the failing one.
    const QStringView done = text.mid(pos, std::max<qsizetype>(0, lineStart - pos));
    const auto doneBreaks = static_cast<std::size_t>(done.count(QLatin1Char('\n')));
    std::size_t keep = mark;
    if (lineStart > pos) {
      const std::size_t lastBreak = bytes_.rfind('\n');
      // A break found before mark belongs to an earlier round and must not decide the cut.
      keep = lastBreak == std::string::npos || lastBreak < mark ? mark : lastBreak + 1;
    }
    bytes_.resize(keep);
    linesBefore += doneBreaks;
    badLines.push_back(linesBefore);
    if (lineEnd < 0) {
      pos = text.size();
      break;
    }
    // This break ends the empty line that stands for the failing one and keeps later line indexes
    // right.
    bytes_ += '\n';
    ++linesBefore;
    pos = lineEnd + 1;
  }
  // Split at the line feeds; no last line after a final one.
  std::size_t start = 0;
  // The lines are views into bytes_, so bytes_ must not change from here on.
  const std::string_view all(bytes_);
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    lines_.push_back(TCheckedLine{all.substr(start, end - start), true});
    start = end + 1;
  }
  if (!text.isEmpty() && !badLines.empty() && badLines.back() >= lines_.size()) {
    // The failing line was the last and had nothing after it.
    lines_.push_back(TCheckedLine{std::string_view(), true});
  }
  for (const std::size_t i : badLines)
    if (i < lines_.size()) lines_[i].Encodable = false;
}

// Three blocks with an empty last one are 2 lines; an empty text, one empty block, is 0.
qsizetype TextLineCount(qsizetype blockCount, bool lastBlockEmpty) {
  return lastBlockEmpty ? blockCount - 1 : blockCount;
}

QString CaretPositionText(qsizetype line, qsizetype column) {
  // The casts match %d. Three digits is a minimum width, so larger numbers widen the text and are
  // not cut.
  return QString::asprintf("  %3d :  %3d", static_cast<int>(line), static_cast<int>(column));
}

QString EditorCaption(const QString& fileName) {
  return QStringLiteral("Vantolo エディタ  ") + displaytext::Elide(fileName, displaytext::TCut::Middle) + QStringLiteral("  ");
}

QString QuerySaveText(bool untitled, const QString& fileName) {
  if (untitled) return QStringLiteral("frNon　ファイル 無題 の内容が変更されています。\r\n変更を保存しますか?");
  return QStringLiteral("ディスク　ファイル ") + fileName + QStringLiteral(" の内容が変更されています。") +
         QStringLiteral("\r\n") + QStringLiteral("変更を保存しますか?");
}

// The name is meant to be one step below a folder: "." and ".." would lead to the folder itself or
// its parent, and either slash would name a deeper path.
bool IsSingleFolderName(const QString& name) {
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString UnencodableText(const QString& fileName, const TTextPlace& place) {
  return fileName + QStringLiteral("\r\n") + QString::number(place.Line) + QStringLiteral(" 行目 ") +
         QString::number(place.Column) + QStringLiteral(" 文字目の「") + place.Character +
         QStringLiteral("」はシフトJISのファイルに保存できない文字です。\r\nファイルは保存されませんでした。");
}

QString WriteFailedText(const QString& fileName, const QString& reason) {
  return fileName + QStringLiteral(" を保存できませんでした。\r\n") + reason;
}

}  // namespace editortext
