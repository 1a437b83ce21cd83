#pragma once
// The Listen & Read text box: read-only, no input method, and a signal after a mouse
// press has moved the caret. A reading text shown through SetReadingText has its
// long lines cut into display lines (displaylines.h) that never reach the text.

#include <QPlainTextEdit>
#include <QPointF>
#include <vector>

class TReadingMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TReadingMemo(QWidget* parent = nullptr);

  // Shows text ("\n" line breaks), its long lines cut for display only.
  void SetReadingText(const QString& text);

  // The text with CR LF line breaks, and the caret counted in it; both without the
  // display cuts.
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
  // The text as set, without the display cuts.
  QString UncutText() const;
  void DropCutsFrom(int position);

  std::vector<qsizetype> FCuts;
  bool FSettingText = false;
};
