// The text box's drawing, scrolling and editing commands; keys, mouse and the input
// method are in linetextinput.cpp.
#include "editor/linetextview.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "editor/editoraccessible.h"
#include "editor/editortext.h"
#include "shared/accessibletext.h"

namespace {

// CaretRect, PointOf, PosAt and paintEvent all shift by this margin, and UpdateScrollBars counts
// it twice to leave the same blank on the right. A place that forgot it would put clicks and
// drawing out of step.
constexpr int kLeft = 4;  // blank left of the text
constexpr int kTop = 2;   // blank above the first line
// In pixels. Layout gives it to every line, so measuring, hit testing and painting agree on where
// a tab ends.
constexpr qreal kTabStop = 80;
// A changed range longer than this has only its longest line measured.
constexpr int kMeasureAll = 64;

}  // namespace

// Sets up the view, ending with the metrics and then the scroll bars: the bars divide by
// lineHeight_, so that order is required. Both bars are permanently shown, which keeps the
// viewport's size independent of the text.
TEditorText::TEditorText(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallEditorAccessible();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setMinimumSize(40, 40);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Japanese is typed here: the input method stays available.
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setInputMethodHints(Qt::ImhMultiLine);
  // The selection stays visible when another control has the focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
  // The vertical bar counts lines, not pixels, so one step is one line.
  verticalScrollBar()->setSingleStep(1);
  UpdateMetrics();
  UpdateScrollBars();
}

TEditorText::~TEditorText() = default;

// The gate for changes to the buffer's text, caret and history. It notes the state, runs the
// change, compares, and then updates the view and emits just the signals whose state differs. An
// edit that bypassed it would leave the width, the scroll bars, the listeners and screen readers
// behind. The signals come after the view is brought up to date, so a slot can ask for positions.
void TEditorText::Change(const std::function<void()>& change, bool keepDesiredX) {
  const quint64 revision = buffer_.Revision();
  const bool modified = buffer_.IsModified();
  const TTextPos caret = buffer_.Caret();
  const TTextPos anchor = buffer_.Anchor();
  const bool selected = buffer_.HasSelection();
  const bool canUndo = buffer_.CanUndo();
  const bool canRedo = buffer_.CanRedo();
  change();
  const bool textMoved = buffer_.Revision() != revision;
  const bool caretMoved = caret != buffer_.Caret() || anchor != buffer_.Anchor();
  // -1 means that no x is remembered. The next vertical move then takes it afresh from the caret.
  if (!keepDesiredX) desiredX_ = -1;
  if (textMoved) {
    const auto [from, to] = buffer_.ChangedLines();
    // Just the lines written are measured, which keeps typing quick in a long text. The width can
    // grow here but not shrink when the longest line gets shorter.
    MeasureLongest(from, to);
    // The ranges come before EnsureCaretVisible because a scroll bar cuts its value to its range:
    // a caret on a newly added last line could otherwise stay out of view.
    UpdateScrollBars();
  }
  if (textMoved || caretMoved) {
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    // Caret, anchor and surrounding text may all have changed, so the input method is told to ask
    // for them again.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
  }
  if (textMoved) emit textChanged();
  if (modified != buffer_.IsModified()) emit modificationChanged(buffer_.IsModified());
  if (canUndo != buffer_.CanUndo()) emit undoAvailable(buffer_.CanUndo());
  if (canRedo != buffer_.CanRedo()) emit redoAvailable(buffer_.CanRedo());
  if (textMoved || caretMoved) emit cursorPositionChanged();
  if (selected != buffer_.HasSelection()) emit copyAvailable(buffer_.HasSelection());
  // Also emitted when a selection has just vanished, but not for a caret that moves with nothing
  // selected before or after.
  if ((selected || buffer_.HasSelection()) && (textMoved || caretMoved)) emit selectionChanged();
  // The offsets are worked out just while an assistive tool is listening.
  if (QAccessible::isActive()) {
    if (textMoved || caretMoved) NotifyCaretMoved(this, buffer_.OffsetOf(buffer_.Caret()));
    if ((selected || buffer_.HasSelection()) && (textMoved || caretMoved))
      NotifySelectionChanged(this, buffer_.OffsetOf(buffer_.SelectionStart()), buffer_.OffsetOf(buffer_.SelectionEnd()));
  }
}

// Drops what belonged to the old text before loading the new one. The composition was tied to the
// old caret, and the width must start from 0 because measuring can only raise it.
void TEditorText::setPlainText(const QString& text) {
  preedit_.clear();
  preeditFormats_.clear();
  contentWidth_ = 0;
  Change([&] { buffer_.SetText(text); });
  horizontalScrollBar()->setValue(0);
}

void TEditorText::setModified(bool modified) {
  // Going through Change emits modificationChanged if the flag really flips. The caret does not
  // move, so the remembered x is kept and a run of Up and Down is not disturbed.
  Change([&] { buffer_.SetModified(modified); }, true);
}

void TEditorText::clearUndoRedoStacks() {
  // Clearing the history can end undo and redo, and Change reports both.
  Change([&] { buffer_.ClearHistory(); }, true);
}

void TEditorText::setOverwriteMode(bool overwrite) {
  // Neither text nor caret changes, so Change is not needed. The repaint shows the caret's other
  // shape, which CaretRect takes from this mode.
  buffer_.SetOverwrite(overwrite);
  viewport()->update();
}

void TEditorText::SetCaret(TTextPos pos, bool keepAnchor) {
  Change([&] { buffer_.SetCaret(pos, keepAnchor); });
}

// Works out the target first and applies it in a single SetCaret at the end. When the target
// equals the caret, that call still drops a selection unless the anchor is kept.
void TEditorText::MoveCaret(TMove move, bool keepAnchor) {
  const TTextPos caret = buffer_.Caret();
  TTextPos to = caret;
  bool vertical = false;
  auto lineBy = [&](int lines) {
    if (desiredX_ < 0) desiredX_ = XOf(caret);
    const int line = std::clamp(caret.Line + lines, 0, buffer_.LineCount() - 1);
    to = {line, ColumnAtX(line, desiredX_)};
    vertical = true;
  };
  switch (move) {
    case TMove::Start: to = {0, 0}; break;
    case TMove::End: to = buffer_.End(); break;
    case TMove::StartOfLine: to = {caret.Line, 0}; break;
    case TMove::EndOfLine: to = {caret.Line, static_cast<int>(buffer_.Line(caret.Line).size())}; break;
    case TMove::Left:
    case TMove::Right: {
      // A selection collapses to its side; otherwise one character.
      const bool left = move == TMove::Left;
      // With the anchor kept, the selection is being extended, so the caret moves by a character
      // even when something is selected.
      if (!keepAnchor && buffer_.HasSelection()) {
        to = left ? buffer_.SelectionStart() : buffer_.SelectionEnd();
      } else {
        to = left ? buffer_.Before(caret) : buffer_.After(caret);
      }
      break;
    }
    case TMove::Up:
      // Nothing above the first line or below the last: the caret stays.
      if (caret.Line > 0) lineBy(-1);
      break;
    case TMove::Down:
      if (caret.Line + 1 < buffer_.LineCount()) lineBy(1);
      break;
    case TMove::WordLeft: to = buffer_.WordLeft(caret); break;
    case TMove::WordRight: to = buffer_.WordRight(caret); break;
    case TMove::PageUp:
    case TMove::PageDown: {
      // The view moves by a page and the caret with it.
      const int page = FullyVisibleLines() * (move == TMove::PageUp ? -1 : 1);
      verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
      lineBy(page);
      break;
    }
  }
  // A vertical move passes true to keep desiredX_; any other move clears it.
  Change([&] { buffer_.SetCaret(to, keepAnchor); }, vertical);
}

void TEditorText::undo() {
  Change([&] { buffer_.Undo(); });
}

void TEditorText::redo() {
  Change([&] { buffer_.Redo(); });
}

void TEditorText::copy() {
  // Without a selection the clipboard keeps what it holds.
  if (buffer_.HasSelection()) QGuiApplication::clipboard()->setText(buffer_.SelectedText());
}

void TEditorText::cut() {
  if (!buffer_.HasSelection()) return;
  // The copy must come first, since the selected text is gone once it is removed.
  copy();
  RemoveSelectedText();
}

void TEditorText::paste() {
  const QMimeData* source = QGuiApplication::clipboard()->mimeData();
  // The clipboard may have no data or hold something other than text. Leaving here keeps the
  // selection from being replaced by nothing.
  if (!source || !source->hasText()) return;
  InsertText(source->text());
}

void TEditorText::selectAll() {
  Change([&] { buffer_.SelectAll(); });
}

void TEditorText::RemoveSelectedText() {
  Change([&] { buffer_.RemoveSelection(); });
}

void TEditorText::InsertText(const QString& text) {
  // Pasted text keeps one line per line: every kind of line break becomes one.
  const QString unified = editortext::UnifyLineBreaks(text);
  // Paste, drop and the middle button all end here, each as one undo step that ignores overwrite
  // mode.
  Change([&] { buffer_.Insert(unified); });
}

// A switch with no way back. inputMethodEvent reads it, so it takes effect with the next
// composition it receives.
void TEditorText::SetImeColors() { imeColors_ = true; }

int TEditorText::FirstVisibleLine() const { return verticalScrollBar()->value(); }

// Lists the rows to draw, including one cut off at the bottom. With a height of 100 and lines of
// 20 the tops are 2, 22, 42, 62 and 82, five rows, while FullyVisibleLines gives (100 - 2) / 20 =
// 4.
std::vector<TEditorText::TVisibleLine> TEditorText::VisibleLines() const {
  std::vector<TVisibleLine> lines;
  const int bottom = viewport()->height();
  for (int line = FirstVisibleLine(), top = kTop; line < buffer_.LineCount() && top <= bottom;
       ++line, top += lineHeight_)
    lines.push_back({line, top, lineHeight_});
  return lines;
}

// At least 1, so that paging and scrolling still advance in a view lower than one line.
int TEditorText::FullyVisibleLines() const { return std::max(1, (viewport()->height() - kTop) / lineHeight_); }

// Turns a column of the buffer into a column of the drawn line, where the composition sits at the
// caret. With the caret at 5 and a composition of 3, column 4 stays 4 and column 5 becomes 8.
int TEditorText::ShownColumn(TTextPos pos) const {
  if (!preedit_.isEmpty() && pos.Line == buffer_.Caret().Line && pos.Column >= buffer_.Caret().Column)
    return pos.Column + static_cast<int>(preedit_.size());
  return pos.Column;
}

// Lays out one line as a single row, anew at each call. Drawing passes the composition along; XOf,
// ColumnAtX and the width measurement turn it off because they deal in columns of the buffer.
std::unique_ptr<QTextLayout> TEditorText::Layout(int line, bool withPreedit) const {
  auto layout = std::make_unique<QTextLayout>(buffer_.Line(line), font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(kTabStop);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (withPreedit && !preedit_.isEmpty() && line == buffer_.Caret().Line) {
    layout->setPreeditArea(buffer_.Caret().Column, preedit_);
    QList<QTextLayout::FormatRange> formats = preeditFormats_;
    // The stored formats count from the composition's start: a clause at 2 with the caret in
    // column 5 begins at 7 in the line.
    for (QTextLayout::FormatRange& f : formats) f.start += buffer_.Caret().Column;
    layout->setFormats(formats);
  }
  layout->beginLayout();
  QTextLine row = layout->createLine();
  if (row.isValid()) {
    // A width far beyond ordinary lines, so the row is not broken.
    row.setLineWidth(1e6);
    // Every line has its baseline at the same height, whatever fonts it falls back on.
    row.setPosition(QPointF(0, ascent_ - row.ascent()));
  }
  layout->endLayout();
  return layout;
}

// The x counts from the start of the text, without margin or scrolling; callers add those where
// they need a point in the view.
int TEditorText::XOf(TTextPos pos) const {
  const auto layout = Layout(pos.Line, false);
  return qRound(layout->lineAt(0).cursorToX(pos.Column));
}

// The reverse of XOf. An x past the end gives the line's end, and Clamp keeps the column from
// falling inside a surrogate pair.
int TEditorText::ColumnAtX(int line, int x) const {
  const auto layout = Layout(line, false);
  return buffer_.Clamp({line, layout->lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters)}).Column;
}

QRect TEditorText::CaretRect() const {
  const TTextPos caret = buffer_.Caret();
  const auto layout = Layout(caret.Line);
  // ShownColumn places the caret behind the composition, so its length is taken off again and the
  // input method's own cursor is added. With the caret at 5, a composition of 3 and a cursor at 1,
  // the column is 8 - 3 + 1 = 6.
  const int column = ShownColumn(caret) - static_cast<int>(preedit_.size()) + (preedit_.isEmpty() ? 0 : preeditCursor_);
  const int x = qRound(layout->lineAt(0).cursorToX(column));
  int width = 1;
  if (buffer_.Overwrite() && preedit_.isEmpty()) {
    const QString& text = buffer_.Line(caret.Line);
    // In overwrite mode the caret covers the character it would replace. At the line's end there
    // is none, so an average width stands in.
    width = caret.Column < text.size() ? qRound(layout->lineAt(0).cursorToX(column + 1)) - x
                                       : fontMetrics().averageCharWidth();
    // The next column can lie at the same x or to the left, as in right-to-left text. The caret
    // then stays one pixel wide.
    width = std::max(width, 1);
  }
  const int top = kTop + (caret.Line - FirstVisibleLine()) * lineHeight_;
  return QRect(kLeft - horizontalScrollBar()->value() + x, top, width, lineHeight_);
}

// The top left corner of a place in viewport coordinates. A place scrolled out of view gives a
// point outside the viewport.
QPoint TEditorText::PointOf(TTextPos pos) const {
  pos = buffer_.Clamp(pos);
  return QPoint(kLeft - horizontalScrollBar()->value() + XOf(pos),
                kTop + (pos.Line - FirstVisibleLine()) * lineHeight_);
}

TTextPos TEditorText::PosAt(QPoint point) const {
  const int row = point.y() < kTop ? -1 : (point.y() - kTop) / lineHeight_;
  const int line = FirstVisibleLine() + row;
  if (line < 0) return {0, 0};
  if (line >= buffer_.LineCount()) return buffer_.End();
  return {line, ColumnAtX(line, point.x() - kLeft + horizontalScrollBar()->value())};
}

// Draws the rows that touch the dirty area. Each gets the colour for a selected line break first,
// then its text with the selection, then the caret on top.
void TEditorText::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.setClipRect(event->rect());
  const int scrollX = horizontalScrollBar()->value();
  const TTextPos from = buffer_.SelectionStart();
  const TTextPos to = buffer_.SelectionEnd();
  QTextCharFormat selected;
  selected.setBackground(palette().brush(QPalette::Highlight));
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  const QRect dirty = event->rect();
  int widest = 0;
  for (const TVisibleLine& v : VisibleLines()) {
    if (v.Top + v.Height < dirty.top() || v.Top > dirty.bottom()) continue;
    const auto layout = Layout(v.Line);
    widest = std::max(widest, static_cast<int>(std::ceil(layout->lineAt(0).naturalTextWidth())));
    QList<QTextLayout::FormatRange> selections;
    if (buffer_.HasSelection() && v.Line >= from.Line && v.Line <= to.Line) {
      // The first and last line of a selection are cut at its ends; lines between them are
      // selected whole.
      const int start = v.Line == from.Line ? ShownColumn(from) : 0;
      const int end = v.Line == to.Line ? ShownColumn(to) : static_cast<int>(layout->text().size());
      if (end > start) selections.append({start, end - start, selected});
      if (v.Line < to.Line) {
        // The selected line break: a blank's width past the line's end.
        const qreal x = layout->lineAt(0).naturalTextWidth();
        p.fillRect(QRectF(kLeft - scrollX + x, v.Top, fontMetrics().averageCharWidth(), v.Height),
                   palette().brush(QPalette::Highlight));
      }
    }
    const QPointF origin(kLeft - scrollX, v.Top);
    layout->draw(&p, origin, selections);
    // During a composition the caret does not blink: whether it is shown then depends on the input
    // method alone.
    if (v.Line == buffer_.Caret().Line && hasFocus() && (caretShown_ || !preedit_.isEmpty())) {
      const QRect caret = CaretRect();
      if (preedit_.isEmpty() || preeditCursorShown_) {
        // The wide overwrite caret is filled with a pattern, so the character under it stays
        // readable.
        if (caret.width() > 1)
          p.fillRect(caret, QBrush(palette().color(QPalette::Text), Qt::Dense4Pattern));
        else
          p.fillRect(caret, palette().color(QPalette::Text));
      }
    }
  }
  // Lines seen widen the text, so the scroll bar reaches their ends.
  if (widest > contentWidth_) {
    const int width = widest;
    // Widening changes a scroll bar's range, which can scroll and ask for a repaint, so it is
    // queued to run after painting. The width is captured by value because the local variable is
    // gone by then.
    QMetaObject::invokeMethod(
        this, [this, width] { Widen(width); }, Qt::QueuedConnection);
  }
}

// contentWidth_ can only rise here. To let it shrink, setPlainText and changeEvent set it to 0 and
// measure again.
void TEditorText::Widen(int width) {
  if (width <= contentWidth_) return;
  contentWidth_ = width;
  UpdateScrollBars();
}

// Widens the text to fit the lines from..to. The range is first cut to the lines that exist; this
// relies on the buffer having at least one line, since std::clamp needs an upper bound not below
// the lower one.
void TEditorText::MeasureLongest(int from, int to) {
  from = std::clamp(from, 0, buffer_.LineCount() - 1);
  to = std::clamp(to, from, buffer_.LineCount() - 1);
  auto measure = [this](int line) {
    if (buffer_.Line(line).isEmpty()) return;
    const auto layout = Layout(line, false);
    Widen(static_cast<int>(std::ceil(layout->lineAt(0).naturalTextWidth())));
  };
  if (to - from < kMeasureAll) {
    for (int line = from; line <= to; ++line) measure(line);
    return;
  }
  // Many lines: the longest by characters stands for them; lines drawn widen further.
  int longest = from;
  for (int line = from; line <= to; ++line)
    if (buffer_.Line(line).size() > buffer_.Line(longest).size()) longest = line;
  measure(longest);
}

// Fixes the one height used for all rows. It has to run before anything that divides by
// lineHeight_ or places text by ascent_, so the constructor and a font change both call it first.
void TEditorText::UpdateMetrics() {
  const QFontMetrics fm(font());
  // Japanese may come from another font than the Latin letters: the taller of both.
  QTextLayout sample(QStringLiteral("Ag漢字"), font());
  sample.beginLayout();
  QTextLine row = sample.createLine();
  // endLayout also lays out the row, which was given no width, so its ascent and descent are read
  // after this.
  sample.endLayout();
  const qreal ascent = std::max<qreal>(fm.ascent(), row.isValid() ? row.ascent() : 0);
  const qreal descent = std::max<qreal>(fm.descent(), row.isValid() ? row.descent() : 0);
  // Ascent and descent are rounded up separately to keep rows on whole pixels without clipping:
  // 12.3 and 3.2 give 13 + 4 = 17.
  ascent_ = static_cast<int>(std::ceil(ascent));
  lineHeight_ = std::max(1, ascent_ + static_cast<int>(std::ceil(descent)));
  horizontalScrollBar()->setSingleStep(std::max(1, fm.averageCharWidth()));
}

void TEditorText::UpdateScrollBars() {
  QScrollBar* v = verticalScrollBar();
  const int page = FullyVisibleLines();
  v->setPageStep(page);
  v->setRange(0, std::max(0, buffer_.LineCount() - page));
  QScrollBar* h = horizontalScrollBar();
  const int width = viewport()->width();
  h->setPageStep(std::max(1, width));
  // One average character is added after the longest line for the caret or the selected line break
  // there. A content width of 500, margins of 8 and a character of 7 in a view of 300 give a range
  // up to 215.
  h->setRange(0, std::max(0, contentWidth_ + 2 * kLeft + fontMetrics().averageCharWidth() - width));
}

// Scrolls no further than needed vertically, but with some room to spare horizontally.
void TEditorText::EnsureCaretVisible() {
  const TTextPos caret = buffer_.Caret();
  QScrollBar* v = verticalScrollBar();
  const int page = FullyVisibleLines();
  if (caret.Line < v->value())
    v->setValue(caret.Line);
  else if (caret.Line >= v->value() + page)
    v->setValue(caret.Line - page + 1);
  const int x = XOf(caret);
  // Raises the horizontal range to reach the caret, or the setValue calls below would be cut
  // short.
  Widen(x);
  QScrollBar* h = horizontalScrollBar();
  // The width in which the caret counts as visible. When it leaves that, the view jumps by an
  // extra quarter, so typing at the edge does not scroll at every character. With a room of 400
  // and x = 1000 the bar goes to 700, leaving the caret 300 from the left.
  const int room = std::max(1, viewport()->width() - 2 * kLeft - fontMetrics().averageCharWidth());
  if (x < h->value())
    h->setValue(std::max(0, x - room / 4));
  else if (x > h->value() + room)
    h->setValue(x - room + room / 4);
}

// Shows the caret at once and starts its phase anew, so it stays visible while the user types or
// moves.
void TEditorText::RestartBlink() {
  caretShown_ = true;
  // The flash time covers one full cycle, so each phase gets half: 1000 ms gives 500. A time of 0
  // means the system wants no blinking, and the caret stays on.
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (hasFocus() && flash > 0)
    blink_.start(flash / 2, this);
  else
    blink_.stop();
}

void TEditorText::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The page sizes and ranges follow from the viewport's size.
  UpdateScrollBars();
}

void TEditorText::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // The metrics come first because the scroll bars depend on the line height. The width restarts
    // from 0, since a smaller font must be able to shrink it.
    UpdateMetrics();
    contentWidth_ = 0;
    MeasureLongest(0, buffer_.LineCount() - 1);
    UpdateScrollBars();
    viewport()->update();
  }
}

// Replaces the base class's scrolling with a full repaint. The distances are not needed, as each
// position is worked out from the scroll bars' values.
void TEditorText::scrollContentsBy(int, int) {
  viewport()->update();
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

// Both timers arrive here and are told apart by their ids; the base class gets the rest.
void TEditorText::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caretShown_ = !caretShown_;
    // Just the caret's area is repainted, one pixel wider on each side.
    viewport()->update(CaretRect().adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == autoScroll_.timerId()) {
    AutoScroll();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}
