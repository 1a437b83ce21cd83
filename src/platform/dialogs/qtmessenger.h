#pragma once
// Message boxes shown with QMessageBox: the icon the caller names and one OK button.

#include <QPointer>
#include <QWidget>

#include "shared/messages.h"

class TQtMessenger : public IMessenger {
 public:
  explicit TQtMessenger(QWidget* parent = nullptr) : parent_(parent) {}
  void ShowMessage(MsgIcon icon, const QString& text) override;

 private:
  QPointer<QWidget> parent_;
};
