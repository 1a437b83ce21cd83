#pragma once
// The Listen & Read text box: read-only, no input method, and a signal after a mouse
// press has moved the caret.

#include <QPlainTextEdit>

class TReadingMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TReadingMemo(QWidget* parent = nullptr);

  // The text with CR LF line breaks, and the caret counted in it.
  QString CrLfText() const;
  int CrLfCaret() const;

 signals:
  // Any mouse button, after the press has been handled (the caret is already moved).
  void mousePressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};
