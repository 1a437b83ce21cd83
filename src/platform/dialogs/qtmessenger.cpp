#include "platform/dialogs/qtmessenger.h"

#include "platform/dialogs/messagebox.h"

void TQtMessenger::ShowMessage(MsgIcon icon, const QString& text) {
  TMessageBox box(icon, text, QMessageBox::Ok, parent_.data());
  box.exec();
}
