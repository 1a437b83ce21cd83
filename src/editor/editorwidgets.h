#pragma once
// The editor's two text boxes: the text itself and the check column beside it.

#include <QPlainTextEdit>

// The text box: plain text, line for line as the file holds it.
class TEditorText : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TEditorText(QWidget* parent = nullptr);

  // The input method's composition drawn in the editor's colours: text not yet
  // converted and converted clauses underlined on white, the target clause on aqua.
  void SetImeColors();

 signals:
  // The Insert key alone was pressed (insert and overwrite are switched by the window).
  void InsertPressed();
  // A key, a press or the wheel was handled: the view may have moved.
  void InputHandled();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool imeColors_ = false;
};

// The check column: read-only, never keeps the focus; a click or the wheel over it
// goes to the text box it stands beside.
class TCheckColumn : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TCheckColumn(QWidget* parent = nullptr);
  // Keeps the visible height equal to the text box's, whose horizontal scroll bar is always shown.
  void SetBottomMargin(int pixels) { setViewportMargins(0, 0, 0, pixels); }

 signals:
  // A press, a wheel turn or the focus arrived here: the text box takes over.
  void Entered();
  void WheelTurned(QWheelEvent* event);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
