#include "reading/readingmemo.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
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

bool TReadingMemo::SecondPressOfDoubleClick(const QMouseEvent* event) {
  // Qt sends a double click as press, release, press, double click: the same test as
  // the window system's tells the second press from a new click.
  const QStyleHints* hints = QGuiApplication::styleHints();
  const QPointF distance = event->position() - lastPosition_;
  const bool second = event->button() == lastButton_ &&
                      event->timestamp() - lastTimestamp_ < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                      std::abs(distance.x()) + std::abs(distance.y()) <= hints->mouseDoubleClickDistance();
  // A third press starts afresh.
  lastButton_ = second ? Qt::NoButton : event->button();
  lastTimestamp_ = event->timestamp();
  lastPosition_ = event->position();
  return second;
}

void TReadingMemo::mousePressEvent(QMouseEvent* event) {
  const bool repeated = SecondPressOfDoubleClick(event);
  if (event->button() != Qt::LeftButton) {
    // Only the left button moves the caret by itself; a press inside the selection
    // keeps it (for the context menu's copy).
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    const QTextCursor current = textCursor();
    const bool insideSelection = current.hasSelection() && at.position() >= current.selectionStart() &&
                                 at.position() <= current.selectionEnd();
    if (!insideSelection) setTextCursor(at);
  }
  QPlainTextEdit::mousePressEvent(event);
  if (!repeated) emit mousePressed();
}
