#include "platform/dialogs/qtmessenger.h"

#include <QApplication>
#include <QMessageBox>

void TQtMessenger::ShowMessage(MsgIcon icon, const QString& text) {
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::None: boxIcon = QMessageBox::NoIcon; break;
    case MsgIcon::Error: boxIcon = QMessageBox::Critical; break;
    case MsgIcon::Warning: boxIcon = QMessageBox::Warning; break;
    case MsgIcon::Information: boxIcon = QMessageBox::Information; break;
  }
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(boxIcon, QApplication::applicationName(), shown, QMessageBox::Ok, parent_.data());
  box.exec();
}
