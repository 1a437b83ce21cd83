#pragma once
// The program's message box: QMessageBox with the icon and buttons asked for, whose
// Ctrl+C copies its text as the desktop's boxes do.

#include <QMessageBox>

#include "shared/messages.h"

class TMessageBox : public QMessageBox {
 public:
  // text with "\r\n" line breaks; the caption is the application's name.
  TMessageBox(MsgIcon icon, const QString& text, StandardButtons buttons, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
