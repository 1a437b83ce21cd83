/*
 * Answers Qt's accessibility calls for a widget that paints its own text. Queries are served from
 * WholeText, Caret and Selected, and every request to move the caret or change the selection ends
 * in Select, so a subclass supplies the data and this class does the offset handling. The Notify
 * functions work in the other direction: the widget's code calls them after a change to send an
 * event to listening clients.
 */
#include "shared/accessibletext.h"

#include <QWidget>
#include <algorithm>

TAccessibleText::TAccessibleText(QWidget* widget, QAccessible::Role role, const QString& name)
    : QAccessibleWidget(widget, role, name), name_(name) {}

void* TAccessibleText::interface_cast(QAccessible::InterfaceType type) {
  // The cast to the interface type is needed because the result is a void pointer: with two base
  // classes, the text interface part lies at another address than the object's start.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString TAccessibleText::text(QAccessible::Text which) const {
  // An empty name falls through to the base class's answer.
  if (which == QAccessible::Name && !name_.isEmpty()) return name_;
  if (which == QAccessible::Value) return WholeText();
  return QAccessibleWidget::text(which);
}

QAccessible::State TAccessibleText::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.readOnly = ReadOnly();
  s.editable = !ReadOnly();
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

void TAccessibleText::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // One selection at most exists, with index 0. Both offsets are already 0 here, so another index
  // or an empty selection still gives defined results.
  if (selectionIndex != 0) return;
  const auto [start, end] = Selected();
  if (start == end) return;
  *startOffset = start;
  *endOffset = end;
}

int TAccessibleText::selectionCount() const {
  const auto [start, end] = Selected();
  return start == end ? 0 : 1;
}

// With a single selection, adding one replaces the current one.
void TAccessibleText::addSelection(int startOffset, int endOffset) { Select(startOffset, endOffset); }

void TAccessibleText::removeSelection(int selectionIndex) {
  // Collapses the selection onto the caret, which stays where it is.
  if (selectionIndex == 0) Select(Caret(), Caret());
}

void TAccessibleText::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) Select(startOffset, endOffset);
}

int TAccessibleText::cursorPosition() const { return Caret(); }

void TAccessibleText::setCursorPosition(int position) { Select(position, position); }

QString TAccessibleText::text(int startOffset, int endOffset) const {
  const QString all = WholeText();
  startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
  // The end is clamped against the clamped start, so the length cannot be negative. In a text of
  // 10 units, (-2, 50) gives the whole text and (7, 3) an empty string.
  endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
  return all.mid(startOffset, endOffset - startOffset);
}

int TAccessibleText::characterCount() const { return static_cast<int>(WholeText().size()); }

QRect TAccessibleText::characterRect(int offset) const {
  (void)offset;
  // Where characters are painted is not known here, so the rectangle is empty.
  return QRect();
}

int TAccessibleText::offsetAtPoint(const QPoint& point) const {
  (void)point;
  // Stands for no character at the point, for the same reason as the empty rectangle.
  return -1;
}

void TAccessibleText::scrollToSubstring(int startIndex, int endIndex) {
  (void)startIndex;
  (void)endIndex;
}

QString TAccessibleText::attributes(int offset, int* startOffset, int* endOffset) const {
  // One run without attributes over the whole text.
  (void)offset;
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}

void NotifyTextChanged(QWidget* widget, const QString& before, const QString& after) {
  if (!QAccessible::isActive() || before == after) return;
  // Reported as a replacement at offset 0 of the whole old text by the whole new one, with no
  // search for the part that differs. The event may live on the stack, since the caller keeps
  // ownership of it.
  QAccessibleTextUpdateEvent event(widget, 0, before, after);
  QAccessible::updateAccessibility(&event);
}

void NotifyCaretMoved(QWidget* widget, int caret) {
  if (!QAccessible::isActive()) return;
  QAccessibleTextCursorEvent event(widget, caret);
  QAccessible::updateAccessibility(&event);
}

void NotifySelectionChanged(QWidget* widget, int start, int end) {
  if (!QAccessible::isActive()) return;
  QAccessibleTextSelectionEvent event(widget, start, end);
  QAccessible::updateAccessibility(&event);
}
