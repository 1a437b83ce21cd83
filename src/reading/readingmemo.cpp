#include "reading/readingmemo.h"

#include <QTextCursor>

#include "reading/caretreading.h"

TReadingMemo::TReadingMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Read-only, but with a caret to read from.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QString TReadingMemo::CrLfText() const { return caretreading::ToCrLf(toPlainText()); }

int TReadingMemo::CrLfCaret() const { return caretreading::CaretToCrLf(toPlainText(), textCursor().position()); }

void TReadingMemo::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  emit mousePressed();
}
