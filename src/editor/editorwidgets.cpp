#include "editor/editorwidgets.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCharFormat>

TEditorText::TEditorText(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setMinimumSize(40, 40);
  // Japanese is typed here: the input method stays available.
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setInputMethodHints(Qt::ImhMultiLine);
  // The selection stays visible when another control has the focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
}

void TEditorText::SetImeColors() { imeColors_ = true; }

bool TEditorText::event(QEvent* event) {
  // Ctrl+Del belongs to the window's delete command, not to deleting a word.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
      event->ignore();
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}

void TEditorText::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
    emit InsertPressed();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
    // The delete command's key; with nothing selected it deletes nothing.
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (mods & Qt::ShiftModifier)) {
    // A line break within a line has no place in a text file: every break ends a line.
    textCursor().insertText(QStringLiteral("\n"));
    ensureCursorVisible();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
  emit InputHandled();
}

void TEditorText::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  emit InputHandled();
}

void TEditorText::wheelEvent(QWheelEvent* event) {
  QPlainTextEdit::wheelEvent(event);
  emit InputHandled();
}

void TEditorText::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Japanese is typed here: the input method comes back when the main window hid it.
  if (QInputMethod* im = QGuiApplication::inputMethod()) im->show();
}

void TEditorText::inputMethodEvent(QInputMethodEvent* event) {
  if (!imeColors_ || event->preeditString().isEmpty()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The input method marks the target clause by a background or by reversed colours;
  // every other part of the composition is underlined.
  QList<QInputMethodEvent::Attribute> attributes = event->attributes();
  for (QInputMethodEvent::Attribute& a : attributes) {
    if (a.type != QInputMethodEvent::TextFormat) continue;
    const QTextCharFormat given = qvariant_cast<QTextFormat>(a.value).toCharFormat();
    const bool target = given.hasProperty(QTextFormat::BackgroundBrush);
    QTextCharFormat format;
    format.setForeground(Qt::black);
    if (target) {
      format.setBackground(QColor(0, 255, 255));
      format.setFontUnderline(given.fontUnderline());
    } else {
      format.setBackground(Qt::white);
      format.setFontUnderline(true);
    }
    a.value = QVariant::fromValue<QTextFormat>(format);
  }
  QInputMethodEvent recoloured(event->preeditString(), attributes);
  recoloured.setCommitString(event->commitString(), event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&recoloured);
  event->setAccepted(recoloured.isAccepted());
}

void TEditorText::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  // Pasted text keeps one line per line: every kind of line break becomes one.
  QString text = source->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  textCursor().insertText(text);
  ensureCursorVisible();
}

TCheckColumn::TCheckColumn(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setContextMenuPolicy(Qt::NoContextMenu);
  setFixedWidth(80);
}

void TCheckColumn::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  emit Entered();
}

void TCheckColumn::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit Entered();
}

void TCheckColumn::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void TCheckColumn::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void TCheckColumn::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit Entered();
}

void TCheckColumn::wheelEvent(QWheelEvent* event) {
  // The column scrolls only with the text.
  emit WheelTurned(event);
}

void TCheckColumn::keyPressEvent(QKeyEvent* event) { event->ignore(); }
