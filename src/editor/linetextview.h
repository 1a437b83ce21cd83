#pragma once
// The editor's text box: a view of a line buffer that lays out and draws only the lines
// shown, so that a text of hundreds of thousands of lines loads at once.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <vector>

#include "editor/linebuffer.h"

class TEditorText : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TEditorText(QWidget* parent = nullptr);
  ~TEditorText() override;

  // The whole text; setPlainText clears the history and the modified flag.
  void setPlainText(const QString& text);
  QString toPlainText() const { return buffer_.Text(); }
  const TLineBuffer& Buffer() const { return buffer_; }
  int LineCount() const { return buffer_.LineCount(); }

  bool isModified() const { return buffer_.IsModified(); }
  void setModified(bool modified);
  bool isUndoAvailable() const { return buffer_.CanUndo(); }
  bool isRedoAvailable() const { return buffer_.CanRedo(); }
  void clearUndoRedoStacks();
  bool overwriteMode() const { return buffer_.Overwrite(); }
  void setOverwriteMode(bool overwrite);

  // The caret and the selection's other end.
  TTextPos Caret() const { return buffer_.Caret(); }
  TTextPos Anchor() const { return buffer_.Anchor(); }
  void SetCaret(TTextPos pos, bool keepAnchor = false);
  enum class TMove { Start, End, StartOfLine, EndOfLine, Left, Right, Up, Down, WordLeft, WordRight, PageUp, PageDown };
  void MoveCaret(TMove move, bool keepAnchor = false);

  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void selectAll();
  void RemoveSelectedText();
  // Inserts text as a paste does: line breaks of every kind end lines, one undo step.
  void InsertText(const QString& text);

  // The input method's composition drawn in the editor's colours: text not yet
  // converted and converted clauses underlined on white, the target clause on aqua.
  void SetImeColors();
  // The composition now shown at the caret, and its formats as drawn.
  QString PreeditText() const { return preedit_; }
  QList<QTextLayout::FormatRange> PreeditFormats() const { return preeditFormats_; }

  // The first line shown, and the tops and heights of the lines shown (in the viewport).
  int FirstVisibleLine() const;
  struct TVisibleLine {
    int Line;
    int Top;
    int Height;
  };
  std::vector<TVisibleLine> VisibleLines() const;
  int LineHeight() const { return lineHeight_; }
  // The baseline's distance from a line's top.
  int Baseline() const { return ascent_; }
  // The caret's box in the viewport.
  QRect CaretRect() const;
  // The top left of a place (at its line's top) in the viewport.
  QPoint PointOf(TTextPos pos) const;
  // The place under a point of the viewport.
  TTextPos PosAt(QPoint point) const;

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  void textChanged();
  void modificationChanged(bool modified);
  void cursorPositionChanged();
  void selectionChanged();
  void undoAvailable(bool available);
  void redoAvailable(bool available);
  void copyAvailable(bool available);
  // The Insert key alone was pressed (insert and overwrite are switched by the window).
  void InsertPressed();
  // A key, a press or the wheel was handled: the view may have moved.
  void InputHandled();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Runs a change of the buffer and reports what it changed.
  void Change(const std::function<void()>& change, bool keepDesiredX = false);
  bool HandleKey(QKeyEvent* event);
  bool IsEditingKey(QKeyEvent* event) const;
  // A line laid out as drawn: tabs expanded, the composition in the caret's line.
  std::unique_ptr<QTextLayout> Layout(int line, bool withPreedit = true) const;
  // The column in the line as laid out: the composition stands before the caret's column.
  int ShownColumn(TTextPos pos) const;
  int XOf(TTextPos pos) const;
  int ColumnAtX(int line, int x) const;
  int FullyVisibleLines() const;
  void UpdateMetrics();
  void UpdateScrollBars();
  void Widen(int width);
  void MeasureLongest(int from, int to);
  void EnsureCaretVisible();
  void RestartBlink();
  void AutoScroll();
  // Extends the selection to the place the mouse is over, by words after a double click.
  void DragTo(QPoint point);
  // A selection made with the mouse becomes the window system's selection, where it has one.
  void OfferSelection();

  TLineBuffer buffer_;
  int lineHeight_ = 16;
  int ascent_ = 12;
  int contentWidth_ = 0;  // the widest line seen so far, in pixels
  int desiredX_ = -1;     // where Up and Down aim, kept over short lines
  bool imeColors_ = false;
  bool caretShown_ = true;
  QBasicTimer blink_;
  QBasicTimer autoScroll_;
  QPoint lastMouse_;
  // After a double click, a drag selects whole words from the word clicked.
  bool selectingWords_ = false;
  TTextPos wordStart_;
  TTextPos wordEnd_;
  QString preedit_;
  QList<QTextLayout::FormatRange> preeditFormats_;
  int preeditCursor_ = 0;
  bool preeditCursorShown_ = true;
};
