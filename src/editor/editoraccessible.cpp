/*
 * Answers a screen reader's questions about the editor's text and its check column through Qt's
 * accessibility interfaces. InstallEditorAccessible registers the factory, which picks an adapter
 * by the widget's real type. Neither adapter keeps a copy of the text; answers are read from the
 * widgets when asked. Positions are single offsets in which a line break counts as one character,
 * so offsets and joined text have to agree on that.
 */
#include "editor/editoraccessible.h"

#include <QFontMetrics>
#include <QScrollBar>

#include "editor/editorwidgets.h"
#include "editor/linetextview.h"
#include "shared/accessibletext.h"

namespace {

class TEditorTextAccessible : public TAccessibleText {
 public:
  explicit TEditorTextAccessible(TEditorText* view)
      : TAccessibleText(view, QAccessible::EditableText, QStringLiteral("本文")), view_(view) {}

  // Read from the buffer in pieces: the text may have hundreds of thousands of lines.
  QString text(int startOffset, int endOffset) const override {
    const TLineBuffer& b = view_->Buffer();
    // The max keeps the range from running backwards: TextBetween swaps reversed ends, so start 5
    // with end 2 would return characters 2 to 4 instead of nothing.
    return b.TextBetween(b.PosAtOffset(startOffset), b.PosAtOffset(std::max(startOffset, endOffset)));
  }
  using TAccessibleText::text;
  int characterCount() const override { return view_->Buffer().CharacterCount(); }

  QRect characterRect(int offset) const override {
    const TLineBuffer& b = view_->Buffer();
    const TTextPos pos = b.PosAtOffset(offset);
    const QString& line = b.Line(pos.Line);
    const QFontMetrics metrics(view_->font());
    // At a line's end there is no character to measure; the average width keeps the rectangle from
    // being empty.
    const int width = pos.Column < line.size() ? metrics.horizontalAdvance(line.at(pos.Column)) : metrics.averageCharWidth();
    const QPoint topLeft = view_->viewport()->mapToGlobal(view_->PointOf(pos));
    return QRect(topLeft, QSize(width, view_->LineHeight()));
  }

  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = view_->viewport()->mapFromGlobal(point);
    // A point outside the visible text has no offset, which is reported as -1.
    if (!view_->viewport()->rect().contains(local)) return -1;
    return view_->Buffer().OffsetOf(view_->PosAt(local));
  }

 protected:
  QString WholeText() const override { return view_->toPlainText(); }
  int Caret() const override { return view_->Buffer().OffsetOf(view_->Caret()); }
  std::pair<int, int> Selected() const override {
    const TLineBuffer& b = view_->Buffer();
    return {b.OffsetOf(b.SelectionStart()), b.OffsetOf(b.SelectionEnd())};
  }
  void Select(int anchor, int caret) override {
    const TLineBuffer& b = view_->Buffer();
    view_->SetCaret(b.PosAtOffset(anchor));
    // The anchor has to be set first, since that call drops the old selection; this one then moves
    // the caret and keeps the anchor.
    if (caret != anchor) view_->SetCaret(b.PosAtOffset(caret), true);
  }
  bool ReadOnly() const override { return false; }

 private:
  TEditorText* view_;
};

class TCheckColumnAccessible : public TAccessibleText {
 public:
  TCheckColumnAccessible(TCheckColumn* column, TEditorText* textBox)
      : TAccessibleText(column, QAccessible::EditableText, QStringLiteral("書式チェックの結果")),
        column_(column),
        textBox_(textBox) {}

 protected:
  QString WholeText() const override {
    QStringList lines;
    for (int i = 0; i < column_->LineCount(); ++i) lines << column_->Line(i);
    return lines.join(QLatin1Char('\n'));
  }
  // The start of the mark of the line the text's caret is on: reading the column
  // follows the text.
  int Caret() const override {
    // With no lines in the column this is -1, the loop below does not run and the offset stays 0.
    const int caretLine = textBox_ ? std::min(textBox_->Caret().Line, column_->LineCount() - 1) : 0;
    int offset = 0;
    for (int i = 0; i < caretLine; ++i) offset += static_cast<int>(column_->Line(i).size()) + 1;
    return offset;
  }

 private:
  TCheckColumn* column_;
  TEditorText* textBox_;
};

QAccessibleInterface* EditorFactory(const QString& key, QObject* object) {
  (void)key;
  if (auto* view = qobject_cast<TEditorText*>(object)) return new TEditorTextAccessible(view);
  if (auto* column = qobject_cast<TCheckColumn*>(object)) return new TCheckColumnAccessible(column, column->TextBox());
  // Null tells Qt that this factory has nothing for the object.
  return nullptr;
}

}  // namespace

void InstallEditorAccessible() {
  // The initialiser of a local static runs on the first call only, so each new check column may
  // call this again.
  static const bool installed = [] {
    QAccessible::installFactory(EditorFactory);
    return true;
  }();
  (void)installed;
}
