#pragma once
// The editor's text as a list of lines, with a caret, a selection, overwrite mode,
// undo and redo and a modified flag. Plain data: the text box draws and drives it.

#include <QString>
#include <QStringView>
#include <compare>
#include <utility>
#include <vector>

// A place between characters: line and UTF-16 column, both from 0.
struct TTextPos {
  int Line = 0;
  int Column = 0;
  auto operator<=>(const TTextPos&) const = default;
};

class TLineBuffer {
 public:
  TLineBuffer();

  // The whole text; every kind of line break (CR LF, CR, LF) ends one line. The caret goes
  // to the start, the history is cleared and the text is unmodified.
  void SetText(QStringView text);
  // The lines joined with "\n".
  QString Text() const;
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const QString& Line(int line) const { return lines_[static_cast<std::size_t>(line)]; }
  const std::vector<QString>& Lines() const { return lines_; }
  // Grows with every change of the text.
  quint64 Revision() const { return revision_; }
  // The lines the last change wrote, first and last.
  std::pair<int, int> ChangedLines() const { return changed_; }

  // Caret and anchor: the selection lies between them.
  TTextPos Caret() const { return caret_; }
  TTextPos Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  TTextPos SelectionStart() const { return std::min(caret_, anchor_); }
  TTextPos SelectionEnd() const { return std::max(caret_, anchor_); }
  QString SelectedText() const { return TextBetween(SelectionStart(), SelectionEnd()); }
  QString TextBetween(TTextPos from, TTextPos to) const;
  // The nearest place in the text; a column never splits a surrogate pair.
  TTextPos Clamp(TTextPos pos) const;
  TTextPos End() const;
  // The place one character before or after pos (a line break counts as one); pos itself at
  // the text's start or end.
  TTextPos Before(TTextPos pos) const;
  TTextPos After(TTextPos pos) const;
  // Places as offsets into Text() (UTF-16 units, a line break one), as a screen reader
  // counts them: the number of characters, the offset of a place, the place of an
  // offset (clamped into the text).
  int CharacterCount() const;
  int OffsetOf(TTextPos pos) const;
  TTextPos PosAtOffset(int offset) const;

  // Moves the caret; the anchor stays with keepAnchor, else follows. Ends a run of typing.
  void SetCaret(TTextPos pos, bool keepAnchor = false);
  void Select(TTextPos anchor, TTextPos caret);
  void SelectAll() { Select({0, 0}, End()); }

  // Typed text: replaces the selection, or in overwrite mode the characters under the
  // caret (never past the line's end). A run of typing is one undo step.
  void Type(QStringView text);
  // Inserted text (a paste): replaces the selection; one undo step.
  void Insert(QStringView text);
  // Removes the selection; one undo step. False when nothing is selected.
  bool RemoveSelection();
  // Backspace and Delete: the selection, else the character before or after the caret
  // (a line break joins two lines). One undo step each.
  void DeleteBackward();
  void DeleteForward();
  // Replaces a range of the caret's line (an input method's commit), typed.
  void ReplaceInLine(int fromColumn, int toColumn, QStringView text);

  bool Overwrite() const { return overwrite_; }
  void SetOverwrite(bool on) { overwrite_ = on; }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  void Undo();
  void Redo();
  void ClearHistory();

  // Modified since the last clean mark; undoing or redoing back to it makes it clean again.
  bool IsModified() const { return done_ != clean_; }
  void SetModified(bool modified);

  // Word boundaries for moving by words and for a double click.
  TTextPos WordLeft(TTextPos pos) const;
  TTextPos WordRight(TTextPos pos) const;
  std::pair<TTextPos, TTextPos> WordAt(TTextPos pos) const;

 private:
  enum class TStepKind { Typing, Other };
  struct TStep {
    TStepKind Kind;
    TTextPos Start;
    QString Removed;
    QString Inserted;
    TTextPos InsertedEnd;
    TTextPos CaretBefore;
    TTextPos AnchorBefore;
  };

  // Puts text in place of from..to; returns the end of the text put in.
  TTextPos ReplaceRange(TTextPos from, TTextPos to, QStringView text);
  // Replaces from..to with text as a new undo step (or part of the run of typing).
  void Edit(TStepKind kind, TTextPos from, TTextPos to, QStringView text);

  std::vector<QString> lines_;
  TTextPos caret_;
  TTextPos anchor_;
  bool overwrite_ = false;
  std::vector<TStep> steps_;
  std::size_t done_ = 0;  // steps applied
  // done_ at the clean mark; never equal to any done_ when the mark cannot be reached.
  std::size_t clean_ = 0;
  bool typingOpen_ = false;
  quint64 revision_ = 0;
  std::pair<int, int> changed_{0, 0};
};
