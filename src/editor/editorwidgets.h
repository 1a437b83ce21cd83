#pragma once
// The editor's two text boxes: the text itself and the check column beside it.

#include <QFrame>
#include <vector>

#include "editor/formatcheck.h"
#include "editor/linetextview.h"

// The check column: one mark (or nothing) per text line, painted level with the lines
// of the text box beside it. Read-only, never keeps the focus; a press or the wheel over
// it goes to the text box.
class TCheckColumn : public QFrame {
  Q_OBJECT
 public:
  explicit TCheckColumn(TEditorText* textBox, QWidget* parent = nullptr);

  TEditorText* TextBox() const { return textBox_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  QString Line(int line) const;
  void SetMarks(const std::vector<TFormatMark>& marks);
  // Keeps the first lines (marks and all) up to `lines`; lines added are empty.
  void SetLineCount(int lines);
  void Clear();
  int FirstVisibleLine() const { return first_; }
  void SetFirstVisibleLine(int line);

  // The lines painted now and their tops (in this widget), top to bottom.
  struct TRow {
    int Line;
    int Top;
  };
  std::vector<TRow> Rows() const;

 signals:
  // A press or the focus arrived here: the text box takes over.
  void Entered();
  void WheelTurned(QWheelEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  TEditorText* textBox_;
  // 0 for no mark, else the mark's value + 1.
  std::vector<unsigned char> lines_;
  int first_ = 0;
};
