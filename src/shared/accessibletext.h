#pragma once
// What a screen reader reads of a widget that paints its own text: the widget's text,
// its caret and its selections through the accessibility bus. A subclass says what the
// text is; the text interface's other calls have sensible answers here.

#include <QAccessibleWidget>

class TAccessibleText : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  TAccessibleText(QWidget* widget, QAccessible::Role role, const QString& name);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text which) const override;
  QAccessible::State state() const override;

  // The text interface. Offsets count UTF-16 units of WholeText().
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 protected:
  virtual QString WholeText() const = 0;
  virtual int Caret() const = 0;
  // The selection, as offsets; none by default (start == end).
  virtual std::pair<int, int> Selected() const { return {0, 0}; }
  // Sets the caret and the selection, for a text that may be edited; ignored by default.
  virtual void Select(int anchor, int caret) {
    (void)anchor;
    (void)caret;
  }
  virtual bool ReadOnly() const { return true; }

 private:
  QString name_;
};

// Tells the accessibility bus what changed in a widget's text: its text (old and new,
// for a short text), the caret, the selection. Nothing is sent while no client listens.
void NotifyTextChanged(QWidget* widget, const QString& before, const QString& after);
void NotifyCaretMoved(QWidget* widget, int caret);
void NotifySelectionChanged(QWidget* widget, int start, int end);
