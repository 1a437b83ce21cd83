#include "reading/readingmemo.h"

#include <QTextCursor>
#include <algorithm>

#include "reading/caretreading.h"
#include "reading/displaylines.h"

TReadingMemo::TReadingMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Read-only, but with a caret to read from.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Any other change of the text (clear, append, a plain setPlainText) leaves the
  // cuts before it as they are and takes away those it touches.
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int) { if (!FSettingText) DropCutsFrom(position); });
}

void TReadingMemo::SetReadingText(const QString& text) {
  displaylines::TDisplayText display = displaylines::Cut(text);
  FSettingText = true;
  setPlainText(display.Shown);
  FSettingText = false;
  FCuts = std::move(display.Cuts);
}

void TReadingMemo::DropCutsFrom(int position) {
  FCuts.erase(std::lower_bound(FCuts.begin(), FCuts.end(), static_cast<qsizetype>(position)), FCuts.end());
}

QString TReadingMemo::UncutText() const { return displaylines::Uncut(toPlainText(), FCuts); }

QString TReadingMemo::CrLfText() const { return caretreading::ToCrLf(UncutText()); }

int TReadingMemo::CrLfCaret() const {
  const qsizetype caret = displaylines::UncutPosition(textCursor().position(), FCuts);
  return caretreading::CaretToCrLf(UncutText(), static_cast<int>(caret));
}

void TReadingMemo::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  emit mousePressed();
}
