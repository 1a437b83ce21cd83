/*
 * Draws the check column level with the text box beside it, without a layout or scroll position of
 * its own making. The marks are set from outside; at each paint, Rows asks the text box which
 * lines it shows and turns their tops into this widget's coordinates. Input is not handled here:
 * presses, focus and wheel turns go out as signals, for the owner to pass to the text box.
 */
#include "editor/editorwidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "editor/editoraccessible.h"

TCheckColumn::TCheckColumn(TEditorText* textBox, QWidget* parent) : QFrame(parent), textBox_(textBox) {
  InstallEditorAccessible();
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Keeps clicks and the Tab key from moving the focus here; focus set by code can still arrive,
  // which focusInEvent handles.
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setFixedWidth(80);
}

QString TCheckColumn::Line(int line) const {
  // A stored 0 means no mark, so it has to be caught before the - 1 below.
  if (line < 0 || line >= LineCount() || lines_[static_cast<std::size_t>(line)] == 0) return QString();
  return FormatMarkText(static_cast<TFormatMark>(lines_[static_cast<std::size_t>(line)] - 1));
}

void TCheckColumn::SetMarks(const std::vector<TFormatMark>& marks) {
  lines_.resize(marks.size());
  // The + 1 frees 0 for lines without a mark; Line takes it off again.
  for (std::size_t i = 0; i < marks.size(); ++i) lines_[i] = static_cast<unsigned char>(static_cast<int>(marks[i]) + 1);
  update();
}

void TCheckColumn::SetLineCount(int lines) {
  if (lines == LineCount()) return;
  // A negative count is taken as 0. Added lines get 0, no mark, until the next SetMarks.
  lines_.resize(static_cast<std::size_t>(std::max(lines, 0)), 0);
  update();
}

void TCheckColumn::Clear() {
  lines_.clear();
  // clear alone would keep the memory of a long text.
  lines_.shrink_to_fit();
  first_ = 0;
  update();
}

void TCheckColumn::SetFirstVisibleLine(int line) {
  first_ = std::max(line, 0);
  update();
}

std::vector<TCheckColumn::TRow> TCheckColumn::Rows() const {
  std::vector<TRow> rows;
  const std::vector<TEditorText::TVisibleLine> shown = textBox_->VisibleLines();
  if (shown.empty()) return rows;
  // The text box's viewport top, in this widget.
  const int origin = textBox_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).y() - y();
  for (const TEditorText::TVisibleLine& v : shown)
    rows.push_back({first_ + v.Line - shown.front().Line, origin + v.Top});
  return rows;
}

void TCheckColumn::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  const int origin = textBox_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).y() - y();
  // Clipped to the viewport's height, so that a partly visible last line is cut at the same height
  // as in the text box.
  p.setClipRect(
      QRect(frameWidth(), std::max(origin, frameWidth()), width() - 2 * frameWidth(), textBox_->viewport()->height()));
  p.setFont(textBox_->font());
  p.setPen(palette().color(QPalette::Text));
  const int left = frameWidth() + 4;
  for (const TRow& row : Rows()) {
    // Rows run downwards with rising line numbers, so the first one past the marks ends the work.
    if (row.Line >= LineCount()) break;
    const QString text = Line(row.Line);
    // drawText takes the baseline as its y; using the text box's font and baseline keeps mark and
    // line level.
    if (!text.isEmpty()) p.drawText(left, row.Top + textBox_->Baseline(), text);
  }
}

void TCheckColumn::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  emit Entered();
}

void TCheckColumn::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit Entered();
}

// Qt sends the second press of a double click as this event, not as a press.
void TCheckColumn::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit Entered();
}

void TCheckColumn::wheelEvent(QWheelEvent* event) {
  // The column scrolls only with the text.
  emit WheelTurned(event);
}
