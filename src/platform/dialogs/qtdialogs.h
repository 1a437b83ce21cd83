#pragma once
// The modal questions and file dialogs shown with Qt's own dialogs.

#include <QPointer>
#include <QWidget>

#include "shared/dialogs.h"

class TQtQuestioner : public IQuestioner {
 public:
  explicit TQtQuestioner(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  TAnswer AskYesNoCancel(MsgIcon icon, const QString& text) override;
  bool AskYesNo(MsgIcon icon, const QString& text) override;

 private:
  QPointer<QWidget> parent_;
};

class TQtInputBox : public IInputBox {
 public:
  std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& initial) override;
};

class TQtFileDialogs : public IFileDialogs {
 public:
  std::optional<QString> OpenFile(const TFileDialogRequest& request) override;
  std::optional<QString> SaveFile(const TFileDialogRequest& request) override;
};
