#pragma once
// The Listen & Read text box: read-only, no input method, and a signal after a mouse
// press has moved the caret.

#include <QPlainTextEdit>
#include <QPointF>

class TReadingMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TReadingMemo(QWidget* parent = nullptr);

  // The text with CR LF line breaks, and the caret counted in it.
  QString CrLfText() const;
  int CrLfCaret() const;

 signals:
  // Any mouse button, after the press has been handled: the caret is already at the
  // click, for the right and middle buttons too. The second press of a double click
  // is not reported again.
  void mousePressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // True for the press that the window system turns into a double click.
  bool SecondPressOfDoubleClick(const QMouseEvent* event);

  Qt::MouseButton lastButton_ = Qt::NoButton;
  quint64 lastTimestamp_ = 0;
  QPointF lastPosition_;
};
