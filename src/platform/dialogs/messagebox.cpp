#include "platform/dialogs/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "shared/displaytext.h"

namespace {

QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// A quoted path or lesson line is cut, whichever message it comes in.
QString Shown(const QString& text) { return displaytext::ElideLines(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

TMessageBox::TMessageBox(MsgIcon icon, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(BoxIcon(icon), QApplication::applicationName(), Shown(text), buttons, parent) {}

void TMessageBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(text());
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}
