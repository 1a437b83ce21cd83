#include "editor/editorwidgets.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCharFormat>

#include "editor/editortext.h"

TEditorText::TEditorText(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setMinimumSize(40, 40);
  // Japanese is typed here: the input method stays available.
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setInputMethodHints(Qt::ImhMultiLine);
  // The selection stays visible when another control has the focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
}

void TEditorText::SetImeColors() { imeColors_ = true; }

bool TEditorText::event(QEvent* event) {
  // Ctrl+Del belongs to the window's delete command, not to deleting a word.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
      event->ignore();
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}

void TEditorText::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
    emit InsertPressed();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
    // The delete command's key; with nothing selected it deletes nothing.
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (mods & Qt::ShiftModifier)) {
    // A line break within a line has no place in a text file: every break ends a line.
    textCursor().insertText(QStringLiteral("\n"));
    ensureCursorVisible();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
  emit InputHandled();
}

void TEditorText::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  emit InputHandled();
}

void TEditorText::wheelEvent(QWheelEvent* event) {
  QPlainTextEdit::wheelEvent(event);
  emit InputHandled();
}

void TEditorText::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Japanese is typed here: the input method comes back when the main window hid it.
  if (QInputMethod* im = QGuiApplication::inputMethod()) im->show();
}

void TEditorText::inputMethodEvent(QInputMethodEvent* event) {
  if (!imeColors_ || event->preeditString().isEmpty()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The input method marks the target clause by a background or by reversed colours;
  // every other part of the composition is underlined.
  QList<QInputMethodEvent::Attribute> attributes = event->attributes();
  for (QInputMethodEvent::Attribute& a : attributes) {
    if (a.type != QInputMethodEvent::TextFormat) continue;
    const QTextCharFormat given = qvariant_cast<QTextFormat>(a.value).toCharFormat();
    const bool target = given.hasProperty(QTextFormat::BackgroundBrush);
    QTextCharFormat format;
    format.setForeground(Qt::black);
    if (target) {
      format.setBackground(QColor(0, 255, 255));
      format.setFontUnderline(given.fontUnderline());
    } else {
      format.setBackground(Qt::white);
      format.setFontUnderline(true);
    }
    a.value = QVariant::fromValue<QTextFormat>(format);
  }
  QInputMethodEvent recoloured(event->preeditString(), attributes);
  recoloured.setCommitString(event->commitString(), event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&recoloured);
  event->setAccepted(recoloured.isAccepted());
}

void TEditorText::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  // Pasted text keeps one line per line: every kind of line break becomes one.
  textCursor().insertText(editortext::UnifyLineBreaks(source->text()));
  ensureCursorVisible();
}

int TEditorText::FirstVisibleLine() const { return firstVisibleBlock().blockNumber(); }

std::vector<TEditorText::TVisibleLine> TEditorText::VisibleLines() const {
  std::vector<TVisibleLine> lines;
  const int bottom = viewport()->height();
  const QPointF offset = contentOffset();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF box = blockBoundingGeometry(block).translated(offset);
    if (box.top() > bottom) break;
    lines.push_back({block.blockNumber(), qRound(box.top()), qRound(box.height())});
  }
  return lines;
}

TCheckColumn::TCheckColumn(TEditorText* textBox, QWidget* parent) : QFrame(parent), textBox_(textBox) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  setFixedWidth(80);
}

QString TCheckColumn::Line(int line) const {
  if (line < 0 || line >= LineCount() || lines_[static_cast<std::size_t>(line)] == 0) return QString();
  return FormatMarkText(static_cast<TFormatMark>(lines_[static_cast<std::size_t>(line)] - 1));
}

void TCheckColumn::SetMarks(const std::vector<TFormatMark>& marks) {
  lines_.resize(marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) lines_[i] = static_cast<unsigned char>(static_cast<int>(marks[i]) + 1);
  update();
}

void TCheckColumn::SetLineCount(int lines) {
  if (lines == LineCount()) return;
  lines_.resize(static_cast<std::size_t>(std::max(lines, 0)), 0);
  update();
}

void TCheckColumn::Clear() {
  lines_.clear();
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
  p.setClipRect(
      QRect(frameWidth(), std::max(origin, frameWidth()), width() - 2 * frameWidth(), textBox_->viewport()->height()));
  p.setFont(textBox_->font());
  p.setPen(palette().color(QPalette::Text));
  const QFontMetrics fm(textBox_->font());
  const int left = frameWidth() + 4;
  for (const TRow& row : Rows()) {
    if (row.Line >= LineCount()) break;
    const QString text = Line(row.Line);
    if (!text.isEmpty()) p.drawText(left, row.Top + fm.ascent() + 2, text);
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

void TCheckColumn::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit Entered();
}

void TCheckColumn::wheelEvent(QWheelEvent* event) {
  // The column scrolls only with the text.
  emit WheelTurned(event);
}
