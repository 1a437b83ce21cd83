// The text box's keys, mouse, wheel, focus and input method.
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCharFormat>
#include <array>

#include "editor/linetextview.h"

namespace {

using TMove = TEditorText::TMove;

// One row of the table that turns Qt's platform-dependent key bindings into the caret moves of
// MoveCaret. Select becomes its keepAnchor argument, so the same move either carries the anchor
// along or leaves it behind and stretches the selection.
struct TMoveKey {
  QKeySequence::StandardKey Key;
  TMove Move;
  bool Select;
};

// Both IsEditingKey and HandleKey walk this table, so a row added here is claimed from shortcuts
// and handled in one go. Lines are laid out without wrapping, which makes a line and a block the
// same thing: the StartOfBlock and EndOfBlock keys therefore share the moves of StartOfLine and
// EndOfLine.
constexpr std::array kMoveKeys{
    TMoveKey{QKeySequence::MoveToNextChar, TMove::Right, false},
    TMoveKey{QKeySequence::MoveToPreviousChar, TMove::Left, false},
    TMoveKey{QKeySequence::MoveToNextWord, TMove::WordRight, false},
    TMoveKey{QKeySequence::MoveToPreviousWord, TMove::WordLeft, false},
    TMoveKey{QKeySequence::MoveToNextLine, TMove::Down, false},
    TMoveKey{QKeySequence::MoveToPreviousLine, TMove::Up, false},
    TMoveKey{QKeySequence::MoveToNextPage, TMove::PageDown, false},
    TMoveKey{QKeySequence::MoveToPreviousPage, TMove::PageUp, false},
    TMoveKey{QKeySequence::MoveToStartOfLine, TMove::StartOfLine, false},
    TMoveKey{QKeySequence::MoveToEndOfLine, TMove::EndOfLine, false},
    TMoveKey{QKeySequence::MoveToStartOfBlock, TMove::StartOfLine, false},
    TMoveKey{QKeySequence::MoveToEndOfBlock, TMove::EndOfLine, false},
    TMoveKey{QKeySequence::MoveToStartOfDocument, TMove::Start, false},
    TMoveKey{QKeySequence::MoveToEndOfDocument, TMove::End, false},
    TMoveKey{QKeySequence::SelectNextChar, TMove::Right, true},
    TMoveKey{QKeySequence::SelectPreviousChar, TMove::Left, true},
    TMoveKey{QKeySequence::SelectNextWord, TMove::WordRight, true},
    TMoveKey{QKeySequence::SelectPreviousWord, TMove::WordLeft, true},
    TMoveKey{QKeySequence::SelectNextLine, TMove::Down, true},
    TMoveKey{QKeySequence::SelectPreviousLine, TMove::Up, true},
    TMoveKey{QKeySequence::SelectNextPage, TMove::PageDown, true},
    TMoveKey{QKeySequence::SelectPreviousPage, TMove::PageUp, true},
    TMoveKey{QKeySequence::SelectStartOfLine, TMove::StartOfLine, true},
    TMoveKey{QKeySequence::SelectEndOfLine, TMove::EndOfLine, true},
    TMoveKey{QKeySequence::SelectStartOfBlock, TMove::StartOfLine, true},
    TMoveKey{QKeySequence::SelectEndOfBlock, TMove::EndOfLine, true},
    TMoveKey{QKeySequence::SelectStartOfDocument, TMove::Start, true},
    TMoveKey{QKeySequence::SelectEndOfDocument, TMove::End, true},
};

// The non-moving keys that IsEditingKey claims. HandleKey tests each of them in a branch of its
// own, so the list and those branches have to change together: a key handled there but not claimed
// here could be taken by a window shortcut before it arrives.
constexpr std::array kCommandKeys{
    QKeySequence::Undo,   QKeySequence::Redo,      QKeySequence::Cut,
    QKeySequence::Copy,   QKeySequence::Paste,     QKeySequence::SelectAll,
    QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteStartOfWord,
};

// Text a key types: printable, with no Ctrl, Alt or Meta (those are commands or menus).
bool TypesText(const QKeyEvent* event) {
  // The modifiers are tested before the text because a Ctrl combination can still carry text,
  // usually a control character. Shift is left out of the test since it merely picks another
  // character.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event->text();
  if (text.isEmpty()) return false;
  // One control character rejects the whole text. The category test adds the range 0x80 to 0x9f to
  // the two explicit comparisons. The halves of a surrogate pair are not in that category, so
  // characters outside the basic plane pass.
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.category() == QChar::Other_Control)) return false;
  return true;
}

// Shift is not excluded, so Shift+Enter counts as a line break, while Ctrl, Alt or Meta with Enter
// stay free for commands.
bool IsLineBreakKey(const QKeyEvent* event) {
  return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo on every desktop, besides its own keys.
bool IsUndoKey(const QKeyEvent* event) {
  // The keypad flag is removed because the comparison below wants the exact set of modifiers:
  // Ctrl+Z gives just Ctrl and matches, while Ctrl+Shift+Z gives two flags, fails here and is left
  // to IsRedoKey.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  return event->matches(QKeySequence::Undo) || (event->key() == Qt::Key_Z && mods == Qt::ControlModifier);
}

bool IsRedoKey(const QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  return event->matches(QKeySequence::Redo) || (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
         (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
}

// Ctrl+Tab and Alt+Tab are left to the window and the desktop. Qt reports Shift+Tab as Key_Backtab
// as a rule, so that one keeps moving the focus backwards.
bool IsTabKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

// Answers whether HandleKey would act on the key, without acting. event() asks this during
// ShortcutOverride, before the real key press exists, so the conditions must mirror the branches
// of HandleKey.
bool TEditorText::IsEditingKey(QKeyEvent* event) const {
  for (const TMoveKey& k : kMoveKeys)
    if (event->matches(k.Key)) return true;
  for (const QKeySequence::StandardKey k : kCommandKeys)
    if (event->matches(k)) return true;
  return TypesText(event) || IsLineBreakKey(event) || IsTabKey(event) || IsUndoKey(event) || IsRedoKey(event) ||
         event->key() == Qt::Key_Backspace;
}

// Sees events before QWidget sorts them to their handlers, which is needed for two things:
// settling whether a key belongs to the text or to a shortcut, and catching Tab before it moves
// the focus.
bool TEditorText::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Del belongs to the window's delete command, not to deleting a word.
    if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
      // An ignored ShortcutOverride lets a matching shortcut fire. This test has to come before
      // IsEditingKey, which could claim the key through one of the platform's delete bindings.
      event->ignore();
      return true;
    }
    // The keys the text box handles itself go to it, not to a shortcut.
    if (IsEditingKey(key)) {
      // Accepting makes Qt deliver the key as an ordinary KeyPress, which then reaches
      // keyPressEvent.
      event->accept();
      return true;
    }
  }
  // A tab is typed, not a move to the next control.
  if (event->type() == QEvent::KeyPress && IsTabKey(static_cast<QKeyEvent*>(event))) {
    // QWidget::event would use Tab for focus navigation before calling keyPressEvent, so the
    // handler is called directly and the base class is skipped.
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QAbstractScrollArea::event(event);
}

// Deals with the two keys that bypass editing, then lets HandleKey try. InputHandled follows a key
// that HandleKey took, after its change and signals are done; a key nobody wanted goes to the base
// class and emits nothing.
void TEditorText::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
    // The overwrite mode is not switched here. Whoever receives the signal decides and calls
    // setOverwriteMode.
    emit InsertPressed();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
    // The delete command's key; with nothing selected it deletes nothing.
    event->accept();
    return;
  }
  if (!HandleKey(event)) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  event->accept();
  emit InputHandled();
}

// Runs the first matching branch and returns false when no branch fits. The order matters where
// bindings overlap: moves come first, and the broad tests for Backspace and typed text come after
// the more specific commands.
bool TEditorText::HandleKey(QKeyEvent* event) {
  for (const TMoveKey& k : kMoveKeys) {
    if (event->matches(k.Key)) {
      MoveCaret(k.Move, k.Select);
      return true;
    }
  }
  if (IsRedoKey(event)) {
    redo();
  } else if (IsUndoKey(event)) {
    undo();
  } else if (event->matches(QKeySequence::Cut)) {
    cut();
  } else if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::Paste)) {
    paste();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
    // With no selection, moving the caret to the word's start while the anchor stays selects
    // exactly the part to delete. Both steps sit in one Change, so listeners see a single edit and
    // not a passing selection. At the start of the text nothing becomes selected and
    // RemoveSelection does nothing.
    Change([&] {
      if (!buffer_.HasSelection()) buffer_.SetCaret(buffer_.WordLeft(buffer_.Caret()), true);
      buffer_.RemoveSelection();
    });
  } else if (event->matches(QKeySequence::Delete)) {
    Change([&] { buffer_.DeleteForward(); });
  } else if (event->matches(QKeySequence::Backspace) || event->key() == Qt::Key_Backspace) {
    // The bare key test also takes Backspace with modifiers that no standard binding covers, such
    // as Shift. The word deletion above has to be tested first, or this branch would swallow its
    // key.
    Change([&] { buffer_.DeleteBackward(); });
  } else if (IsLineBreakKey(event)) {
    // Shift+Enter too: every break ends a line of the file.
    Change([&] { buffer_.Type(QStringLiteral("\n")); });
  } else if (IsTabKey(event)) {
    Change([&] { buffer_.Type(QStringLiteral("\t")); });
  } else if (TypesText(event)) {
    // Typed through Type and not Insert, so that overwrite mode applies and consecutive characters
    // join into one undo step.
    const QString text = event->text();
    Change([&] { buffer_.Type(text); });
  } else {
    return false;
  }
  return true;
}

// Places the caret and prepares a drag. The middle button pastes on systems that have a separate
// mouse selection; other buttons go to the base class.
void TEditorText::mousePressEvent(QMouseEvent* event) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
    // The window system's selection is pasted where the middle button was pressed.
    const QString text = clipboard->text(QClipboard::Selection);
    // Moving the caret without keeping the anchor drops the current selection, so the text is
    // added at the click and replaces nothing.
    SetCaret(PosAt(event->position().toPoint()));
    if (!text.isEmpty()) InsertText(text);
    event->accept();
    emit InputHandled();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    emit InputHandled();
    return;
  }
  lastMouse_ = event->position().toPoint();
  // A plain press starts a drag by characters. After a double click the flag stays set until the
  // next press, which lets that drag go on by words.
  selectingWords_ = false;
  SetCaret(PosAt(lastMouse_), event->modifiers() & Qt::ShiftModifier);
  event->accept();
  emit InputHandled();
}

// Extends the selection while the left button is held. Outside the viewport a 50 ms timer takes
// over, so scrolling goes on even when the mouse rests. The timer is started just once, since
// restarting it at each move would keep postponing its tick.
void TEditorText::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  lastMouse_ = event->position().toPoint();
  if (viewport()->rect().contains(lastMouse_))
    autoScroll_.stop();
  else if (!autoScroll_.isActive())
    autoScroll_.start(50, this);
  DragTo(lastMouse_);
  emit InputHandled();
}

// Shared by mouse moves and the auto-scroll timer. In character mode the caret follows the mouse
// and the anchor stays where the press put it.
void TEditorText::DragTo(QPoint point) {
  const TTextPos pos = PosAt(point);
  if (!selectingWords_) {
    SetCaret(pos, true);
    return;
  }
  const auto [from, to] = buffer_.WordAt(pos);
  // The word first clicked stays selected whichever way the mouse goes, so the anchor switches
  // sides. With that word at columns 4 to 7, dragging left into a word at 0 to 3 selects from 7
  // back to 0, and dragging right into one at 8 to 12 selects from 4 to 12.
  Change([&] {
    if (pos < wordStart_)
      buffer_.Select(wordEnd_, from);
    else
      buffer_.Select(wordStart_, std::max(to, wordEnd_));
  });
}

// The finished selection is offered on release, not at each step of the drag, which spares the
// window system a stream of clipboard changes.
void TEditorText::mouseReleaseEvent(QMouseEvent* event) {
  autoScroll_.stop();
  if (event->button() == Qt::LeftButton) OfferSelection();
  event->accept();
}

// Fills the mouse selection that a middle click pastes, where the platform has one. The ordinary
// clipboard is left alone, and an empty selection does not replace what was offered before.
void TEditorText::OfferSelection() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (buffer_.HasSelection() && clipboard->supportsSelection())
    clipboard->setText(buffer_.SelectedText(), QClipboard::Selection);
}

void TEditorText::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto [from, to] = buffer_.WordAt(PosAt(event->position().toPoint()));
  // The word's bounds are remembered below as the fixed part for DragTo, so a drag that follows
  // this click grows by whole words.
  Change([&] { buffer_.Select(from, to); });
  selectingWords_ = true;
  wordStart_ = from;
  wordEnd_ = to;
  OfferSelection();
  event->accept();
  emit InputHandled();
}

void TEditorText::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasText())
    event->acceptProposedAction();
  else
    event->ignore();
}

// Qt asks again at each move during a drag, so the answer has to repeat the test made on entering.
void TEditorText::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasText())
    event->acceptProposedAction();
  else
    event->ignore();
}

void TEditorText::dropEvent(QDropEvent* event) {
  // Text dropped from elsewhere is inserted where it falls, as a paste is.
  if (!event->mimeData()->hasText()) return event->ignore();
  // The caret goes to the drop point first and drops any selection there was, so InsertText adds
  // the text without replacing something elsewhere.
  SetCaret(PosAt(event->position().toPoint()));
  InsertText(event->mimeData()->text());
  event->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
  emit InputHandled();
}

// One tick of the drag timer: scroll first, then extend the selection. PosAt reads the scroll
// bars, so the reverse order would select up to a place from before the scroll. setValue keeps to
// the bar's range, which ends the movement at the text's edges.
void TEditorText::AutoScroll() {
  // The mouse held beyond the view pulls it along, a line or a few pixels at a time.
  const QRect view = viewport()->rect();
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  if (lastMouse_.y() < view.top()) v->setValue(v->value() - 1);
  if (lastMouse_.y() > view.bottom()) v->setValue(v->value() + 1);
  if (lastMouse_.x() < view.left()) h->setValue(h->value() - h->singleStep());
  if (lastMouse_.x() > view.right()) h->setValue(h->value() + h->singleStep());
  // The point is pulled back to the nearest edge of the view, so the caret lands on what is
  // visible there, however far away the mouse is.
  const QPoint inside(std::clamp(lastMouse_.x(), view.left(), view.right()),
                      std::clamp(lastMouse_.y(), view.top(), view.bottom()));
  DragTo(inside);
  emit InputHandled();
}

void TEditorText::wheelEvent(QWheelEvent* event) {
  QAbstractScrollArea::wheelEvent(event);
  emit InputHandled();
}

void TEditorText::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The focus is already set when this runs, so the caret appears at once and its timer starts.
  RestartBlink();
  viewport()->update();
  // Japanese is typed here: the input method comes back when the main window hid it.
  if (QInputMethod* im = QGuiApplication::inputMethod()) im->show();
}

void TEditorText::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // Both timers serve a focused text box. Painting leaves the caret out without focus, so the
  // repaint below removes it.
  blink_.stop();
  autoScroll_.stop();
  viewport()->update();
}

// Applies one input method event in Qt's order: first the committed text goes into the buffer,
// then the new composition replaces the old one. The composition lives in preedit_ alone and is
// merged in by Layout when drawing, so it does not touch the text, the history or the modified
// flag.
void TEditorText::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (!commit.isEmpty() || event->replacementLength() > 0) {
    Change([&] {
      if (event->replacementLength() > 0 && !buffer_.HasSelection()) {
        // replacementStart counts from the caret and may be negative: with the caret at column 10,
        // a start of -3 and a length of 3 replace columns 7 to 10. A selection takes precedence
        // and is replaced by the commit instead.
        const int from = buffer_.Caret().Column + event->replacementStart();
        buffer_.ReplaceInLine(from, from + event->replacementLength(), commit);
      } else {
        buffer_.Type(commit);
      }
    });
  }
  preedit_ = event->preeditString();
  preeditFormats_.clear();
  // Without a Cursor attribute the caret is shown at the composition's end.
  preeditCursor_ = static_cast<int>(preedit_.size());
  preeditCursorShown_ = true;
  for (const QInputMethodEvent::Attribute& a : event->attributes()) {
    if (a.type == QInputMethodEvent::Cursor) {
      preeditCursor_ = a.start;
      // By Qt's convention a Cursor attribute of length 0 asks for a hidden caret.
      preeditCursorShown_ = a.length != 0;
      continue;
    }
    if (a.type != QInputMethodEvent::TextFormat) continue;
    const QTextCharFormat given = qvariant_cast<QTextFormat>(a.value).toCharFormat();
    QTextCharFormat format = given;
    if (imeColors_) {
      // The input method marks the target clause by a background or by reversed colours;
      // every other part of the composition is underlined.
      format = QTextCharFormat();
      format.setForeground(Qt::black);
      if (given.hasProperty(QTextFormat::BackgroundBrush)) {
        format.setBackground(QColor(0, 255, 255));
        format.setFontUnderline(given.fontUnderline());
      } else {
        format.setBackground(Qt::white);
        format.setFontUnderline(true);
      }
    }
    // The range counts from the composition's start. Layout adds the caret's column when it uses
    // the formats.
    preeditFormats_.append({a.start, a.length, format});
  }
  // An input method that sends no formats still gets its composition underlined, so it can be told
  // from text already in the buffer.
  if (!preedit_.isEmpty() && preeditFormats_.isEmpty()) {
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    preeditFormats_.append({0, static_cast<int>(preedit_.size()), underlined});
  }
  if (!preedit_.isEmpty()) EnsureCaretVisible();
  viewport()->update();
  event->accept();
  // Moves the input method's candidate window along with the caret.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

// Tells the input method about the caret's line alone. Positions are columns in that line,
// matching the surrounding text given here and the single line that ReplaceInLine edits.
QVariant TEditorText::inputMethodQuery(Qt::InputMethodQuery query) const {
  const TTextPos caret = buffer_.Caret();
  const TTextPos anchor = buffer_.Anchor();
  switch (query) {
    case Qt::ImEnabled: return true;
    // CaretRect counts from the viewport's corner, while Qt expects the widget's coordinates, so
    // the viewport's offset is added.
    case Qt::ImCursorRectangle: return CaretRect().translated(viewport()->geometry().topLeft());
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return caret.Column;
    case Qt::ImSurroundingText: return buffer_.Line(caret.Line);
    case Qt::ImCurrentSelection: return buffer_.SelectedText();
    case Qt::ImAnchorPosition:
      // An anchor on another line has no column in the surrounding text, so it is moved to the
      // nearer end of the caret's line: 0 when it lies above, the line's length when it lies
      // below.
      if (anchor.Line == caret.Line) return anchor.Column;
      return anchor < caret ? 0 : static_cast<int>(buffer_.Line(caret.Line).size());
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    case Qt::ImTextBeforeCursor: return buffer_.Line(caret.Line).left(caret.Column);
    case Qt::ImTextAfterCursor: return buffer_.Line(caret.Line).mid(caret.Column);
    case Qt::ImReadOnly: return false;
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}
