/*
 * Holds the text as a list of lines, with caret, anchor and undo history. Typing, pasting and
 * deleting all go through Edit, which records a step and has ReplaceRange change the lines; Undo
 * and Redo call ReplaceRange directly, so they record nothing. done_ counts the steps in force and
 * clean_ remembers the count at which the text was unmodified. Public positions are clamped on
 * entry, while the inner methods rely on getting valid ones.
 */
#include "editor/linebuffer.h"

#include <algorithm>
#include <limits>

#include "editor/editortext.h"

namespace {

// A count done_ cannot reach, so no undo or redo leads back to an unmodified text.
constexpr std::size_t kNoCleanMark = std::numeric_limits<std::size_t>::max();

// Where text put in at start ends.
TTextPos EndOf(TTextPos start, QStringView text) {
  const qsizetype last = text.lastIndexOf(QLatin1Char('\n'));
  if (last < 0) return {start.Line, start.Column + static_cast<int>(text.size())};
  return {start.Line + static_cast<int>(text.count(QLatin1Char('\n'))), static_cast<int>(text.size() - last - 1)};
}

// Kinds of characters a word is made of; a word is a run of one kind.
enum class TCharKind { Blank, Latin, Hiragana, Katakana, Ideograph, Punctuation };

// Kana and ideographs are letters to Qt as well, so their ranges have to be tested before
// isLetterOrNumber. Both halves of a surrogate pair get the same kind, so a run never ends inside
// a pair. The apostrophe counts as Latin, which keeps "don't" one word.
TCharKind KindOf(QChar c) {
  const char16_t u = c.unicode();
  if (c.isSpace()) return TCharKind::Blank;
  if (u >= 0x3041 && u <= 0x309F) return TCharKind::Hiragana;
  if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F)) return TCharKind::Katakana;
  if ((u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || c.isSurrogate() || u == 0x3005)
    return TCharKind::Ideograph;
  if (c.isLetterOrNumber() || c.isMark() || u == '_' || u == '\'') return TCharKind::Latin;
  return TCharKind::Punctuation;
}

}  // namespace

// There is always at least one line, even in an empty text; End and the caret depend on it.
TLineBuffer::TLineBuffer() : lines_(1) {}

void TLineBuffer::SetText(QStringView text) {
  std::vector<QString> lines;
  lines.reserve(static_cast<std::size_t>(text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) / 2 + 1));
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c != u'\n' && c != u'\r') continue;
    lines.emplace_back(text.mid(start, i - start).toString());
    if (c == u'\r' && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // What follows the last break is a line even when empty: "a\n" gives "a" and "".
  lines.emplace_back(text.mid(start).toString());
  lines_ = std::move(lines);
  caret_ = anchor_ = TTextPos{};
  ClearHistory();
  // Has to follow ClearHistory, which carries a modified state over; new text starts unmodified.
  clean_ = 0;
  ++revision_;
  changed_ = {0, LineCount() - 1};
}

QString TLineBuffer::Text() const {
  // One line feed between each two lines, none after the last.
  qsizetype size = LineCount() - 1;
  for (const QString& line : lines_) size += line.size();
  QString text;
  text.reserve(size);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) text += QLatin1Char('\n');
    text += lines_[i];
  }
  return text;
}

QString TLineBuffer::TextBetween(TTextPos from, TTextPos to) const {
  from = Clamp(from);
  to = Clamp(to);
  // The ends may come in either order; the code below needs from first.
  if (to < from) std::swap(from, to);
  if (from.Line == to.Line) return Line(from.Line).mid(from.Column, to.Column - from.Column);
  QString text = Line(from.Line).mid(from.Column);
  for (int line = from.Line + 1; line < to.Line; ++line) text += QLatin1Char('\n') + Line(line);
  text += QLatin1Char('\n');
  text += QStringView(Line(to.Line)).left(to.Column);
  return text;
}

// Brings any position into the text: a negative line goes to the start, a line past the last to
// the end. A column between the halves of a surrogate pair moves in front of it, so an edit cannot
// split the character.
TTextPos TLineBuffer::Clamp(TTextPos pos) const {
  if (pos.Line < 0) return {0, 0};
  if (pos.Line >= LineCount()) return End();
  const QString& line = Line(pos.Line);
  pos.Column = std::clamp(pos.Column, 0, static_cast<int>(line.size()));
  if (pos.Column > 0 && pos.Column < line.size() && line[pos.Column].isLowSurrogate() &&
      line[pos.Column - 1].isHighSurrogate())
    --pos.Column;
  return pos;
}

TTextPos TLineBuffer::End() const { return {LineCount() - 1, static_cast<int>(lines_.back().size())}; }

void TLineBuffer::SetCaret(TTextPos pos, bool keepAnchor) {
  caret_ = Clamp(pos);
  if (!keepAnchor) anchor_ = caret_;
  // Moving the caret ends the typing run, so what is typed next becomes an undo step of its own.
  typingOpen_ = false;
}

void TLineBuffer::Select(TTextPos anchor, TTextPos caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
  typingOpen_ = false;
}

// Returns pos unchanged at the start of the text, which is how DeleteBackward sees that nothing is
// left to remove. pos has to be valid already; at column 0 the result is the end of the line
// above, so deleting there joins two lines.
TTextPos TLineBuffer::Before(TTextPos pos) const {
  if (pos.Column > 0) {
    const QString& line = Line(pos.Line);
    int column = pos.Column - 1;
    if (column > 0 && line[column].isLowSurrogate() && line[column - 1].isHighSurrogate()) --column;
    return {pos.Line, column};
  }
  if (pos.Line > 0) return {pos.Line - 1, static_cast<int>(Line(pos.Line - 1).size())};
  return pos;
}

// The mirror of Before: a surrogate pair is passed in one step, a line's end leads to the next
// line, and the end of the text returns pos itself.
TTextPos TLineBuffer::After(TTextPos pos) const {
  const QString& line = Line(pos.Line);
  if (pos.Column < line.size()) {
    int column = pos.Column + 1;
    if (column < line.size() && line[column].isLowSurrogate() && line[column - 1].isHighSurrogate()) ++column;
    return {pos.Line, column};
  }
  if (pos.Line + 1 < LineCount()) return {pos.Line + 1, 0};
  return pos;
}

// Needs valid positions with from not after to, and text with "\n" as its only break; caret and
// history are left to the caller. With lines "abc" and "def", replacing {0, 1} to {1, 2} by "X\nY"
// keeps the tail "f", makes the first line "aX" and the second "Yf", and returns {1, 1}.
TTextPos TLineBuffer::ReplaceRange(TTextPos from, TTextPos to, QStringView text) {
  const auto first = static_cast<std::size_t>(from.Line);
  const auto last = static_cast<std::size_t>(to.Line);
  // Copied before the truncation, since both ends may lie on the same line.
  const QString tail = lines_[last].mid(to.Column);
  lines_[first].truncate(from.Column);
  TTextPos end;
  std::vector<QString> added;
  qsizetype nl = text.indexOf(QLatin1Char('\n'));
  if (nl < 0) {
    lines_[first] += text;
    end = {from.Line, static_cast<int>(lines_[first].size())};
  } else {
    lines_[first] += text.left(nl);
    for (;;) {
      const qsizetype start = nl + 1;
      nl = text.indexOf(QLatin1Char('\n'), start);
      if (nl < 0) {
        added.emplace_back(text.mid(start).toString());
        break;
      }
      added.emplace_back(text.mid(start, nl - start).toString());
    }
    // Taken before the tail is added, so that end is where the new text stops and not where the
    // line does.
    end = {from.Line + static_cast<int>(added.size()), static_cast<int>(added.back().size())};
  }
  (added.empty() ? lines_[first] : added.back()) += tail;
  // The lines after the first that the range covered make way for the new ones.
  const std::size_t covered = last - first;
  // Lines are replaced in place as far as both counts go, so the rest of the list moves only when
  // the number of lines changes.
  const std::size_t common = std::min(covered, added.size());
  for (std::size_t i = 0; i < common; ++i) lines_[first + 1 + i] = std::move(added[i]);
  const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(first + 1 + common);
  if (covered > common)
    lines_.erase(at, at + static_cast<std::ptrdiff_t>(covered - common));
  else
    lines_.insert(at, std::make_move_iterator(added.begin() + static_cast<std::ptrdiff_t>(common)),
                  std::make_move_iterator(added.end()));
  ++revision_;
  changed_ = {from.Line, end.Line};
  return end;
}

// Reads the removed text, changes the lines, then either extends the last step or adds a new one.
// The caret ends up behind the inserted text.
void TLineBuffer::Edit(TStepKind kind, TTextPos from, TTextPos to, QStringView given) {
  // Every kind of line break ends one line.
  QString unified;
  // The view may come to point into unified, which therefore has to live until the end of the
  // method.
  QStringView text = given;
  for (const QChar c : given) {
    if (c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      unified = editortext::UnifyLineBreaks(given.toString());
      text = unified;
      break;
    }
  }
  // Without this, an edit that changes nothing would add an empty step and drop the steps waiting
  // for redo.
  if (from == to && text.isEmpty()) return;
  // Has to be read before ReplaceRange overwrites it.
  const QString removed = TextBetween(from, to);
  // Typing joins the last step only if the run is unbroken, nothing is undone and it starts where
  // that step ended. It must not join a step that ends at the clean state either, or undo would
  // jump past that state.
  const bool merge = kind == TStepKind::Typing && typingOpen_ && done_ > 0 && done_ == steps_.size() &&
                     clean_ != done_ && steps_.back().Kind == TStepKind::Typing && steps_.back().InsertedEnd == from;
  const TTextPos end = ReplaceRange(from, to, text);
  if (merge) {
    TStep& step = steps_.back();
    step.Inserted += text;
    // In overwrite mode each key removes a character, so the removed text grows along with the
    // typed text.
    step.Removed += removed;
    step.InsertedEnd = end;
  } else {
    steps_.resize(done_);
    // If the text was clean after 5 steps and an edit follows an undo to 3, the clean state lay in
    // the dropped steps and cannot come back.
    if (clean_ != kNoCleanMark && clean_ > done_) clean_ = kNoCleanMark;
    // caret_ and anchor_ still hold their values from before the edit here; Undo restores them.
    steps_.push_back(TStep{kind, from, removed, text.toString(), end, caret_, anchor_});
    ++done_;
  }
  caret_ = anchor_ = end;
  typingOpen_ = kind == TStepKind::Typing;
}

void TLineBuffer::Type(QStringView text) {
  if (text.isEmpty()) return;
  TTextPos from = SelectionStart();
  TTextPos to = SelectionEnd();
  if (!HasSelection() && overwrite_) {
    // One character under the caret goes for each character typed before a line break.
    const QString& line = Line(from.Line);
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    const QStringView typed = nl < 0 ? text : text.left(nl);
    for (qsizetype i = 0; i < typed.size() && to.Column < line.size(); ++i) {
      // A surrogate pair typed in is one character, so it replaces one and not two.
      if (typed[i].isLowSurrogate()) continue;
      // Stops at the line's end, so typing there extends the line: "XY" typed over "abc" at column
      // 1 moves to from column 1 to 3 and gives "aXY".
      to = After(to);
    }
  }
  Edit(TStepKind::Typing, from, to, text);
}

// Recorded as Other, so inserted text never merges with typing and is undone by itself.
void TLineBuffer::Insert(QStringView text) { Edit(TStepKind::Other, SelectionStart(), SelectionEnd(), text); }

bool TLineBuffer::RemoveSelection() {
  if (!HasSelection()) return false;
  Edit(TStepKind::Other, SelectionStart(), SelectionEnd(), QStringView());
  return true;
}

void TLineBuffer::DeleteBackward() {
  if (RemoveSelection()) return;
  const TTextPos from = Before(caret_);
  if (from != caret_) Edit(TStepKind::Other, from, caret_, QStringView());
}

void TLineBuffer::DeleteForward() {
  if (RemoveSelection()) return;
  const TTextPos to = After(caret_);
  if (to != caret_) Edit(TStepKind::Other, caret_, to, QStringView());
}

// The columns refer to the caret's line, may come in either order and are clamped to the line. As
// Typing, the change can join the current run of keys.
void TLineBuffer::ReplaceInLine(int fromColumn, int toColumn, QStringView text) {
  const TTextPos from = Clamp({caret_.Line, std::min(fromColumn, toColumn)});
  const TTextPos to = Clamp({caret_.Line, std::max(fromColumn, toColumn)});
  Edit(TStepKind::Typing, from, to, text);
}

void TLineBuffer::Undo() {
  if (!CanUndo()) return;
  const TStep& step = steps_[--done_];
  // The inserted text still stands between Start and InsertedEnd, because later steps have been
  // undone first.
  ReplaceRange(step.Start, step.InsertedEnd, step.Removed);
  caret_ = step.CaretBefore;
  anchor_ = step.AnchorBefore;
  typingOpen_ = false;
}

void TLineBuffer::Redo() {
  if (!CanRedo()) return;
  const TStep& step = steps_[done_++];
  // The end of the removed text is not stored; after Undo that text is back at Start, so EndOf
  // works it out.
  ReplaceRange(step.Start, EndOf(step.Start, step.Removed), step.Inserted);
  caret_ = anchor_ = step.InsertedEnd;
  typingOpen_ = false;
}

void TLineBuffer::ClearHistory() {
  steps_.clear();
  steps_.shrink_to_fit();
  // Asked before done_ and clean_ change, so that dropping the history does not make a changed
  // text look saved.
  const bool modified = IsModified();
  done_ = 0;
  clean_ = modified ? kNoCleanMark : 0;
  typingOpen_ = false;
}

// Unmodified ties the clean mark to the present step count, so undoing away from it and redoing
// back finds it again.
void TLineBuffer::SetModified(bool modified) {
  clean_ = modified ? kNoCleanMark : done_;
  typingOpen_ = false;
}

// Skips blanks and then one run of a kind: in "foo bar" it goes from 7 to 4, and from 4 to 0.
// Column 0 leads to the end of the line above.
TTextPos TLineBuffer::WordLeft(TTextPos pos) const {
  pos = Clamp(pos);
  if (pos.Column == 0) return Before(pos);
  const QString& line = Line(pos.Line);
  int c = pos.Column;
  while (c > 0 && KindOf(line[c - 1]) == TCharKind::Blank) --c;
  if (c == 0) return {pos.Line, 0};
  const TCharKind kind = KindOf(line[c - 1]);
  while (c > 0 && KindOf(line[c - 1]) == kind) --c;
  return {pos.Line, c};
}

// Skips the run under the caret and then the blanks after it, so it lands on the start of a word:
// from 0 to 4 in "foo bar".
TTextPos TLineBuffer::WordRight(TTextPos pos) const {
  pos = Clamp(pos);
  const QString& line = Line(pos.Line);
  if (pos.Column >= line.size()) return After(pos);
  int c = pos.Column;
  const int size = static_cast<int>(line.size());
  const TCharKind kind = KindOf(line[c]);
  if (kind != TCharKind::Blank)
    while (c < size && KindOf(line[c]) == kind) ++c;
  while (c < size && KindOf(line[c]) == TCharKind::Blank) ++c;
  return {pos.Line, c};
}

std::pair<TTextPos, TTextPos> TLineBuffer::WordAt(TTextPos pos) const {
  pos = Clamp(pos);
  const QString& line = Line(pos.Line);
  const int size = static_cast<int>(line.size());
  if (size == 0) return {pos, pos};
  // Behind the last character there is nothing to look at, so that character decides: position 3
  // in "foo" gives columns 0 to 3.
  const int at = pos.Column < size ? pos.Column : size - 1;
  const TCharKind kind = KindOf(line[at]);
  int from = at;
  int to = at;
  while (from > 0 && KindOf(line[from - 1]) == kind) --from;
  while (to < size && KindOf(line[to]) == kind) ++to;
  return {{pos.Line, from}, {pos.Line, to}};
}

int TLineBuffer::CharacterCount() const {
  qsizetype count = static_cast<qsizetype>(lines_.size()) - 1;
  for (const QString& line : lines_) count += line.size();
  return static_cast<int>(count);
}

// Adds up the lines before pos, each with one for its break, so the time grows with the line
// number.
int TLineBuffer::OffsetOf(TTextPos pos) const {
  pos = Clamp(pos);
  qsizetype offset = pos.Column;
  for (int line = 0; line < pos.Line; ++line) offset += Line(line).size() + 1;
  return static_cast<int>(offset);
}

// The inverse of OffsetOf. With "ab" and "cd", offset 2 is the end of the first line; 3 exceeds
// its length, leaves 3 - 3 = 0 and gives {1, 0}. Offsets past the text give its end.
TTextPos TLineBuffer::PosAtOffset(int offset) const {
  if (offset <= 0) return {0, 0};
  qsizetype left = offset;
  for (int line = 0; line < LineCount(); ++line) {
    const qsizetype length = Line(line).size();
    if (left <= length) return Clamp({line, static_cast<int>(left)});
    left -= length + 1;
  }
  return End();
}
