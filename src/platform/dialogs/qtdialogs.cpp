#include "platform/dialogs/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

#include "platform/dialogs/messagebox.h"

namespace {

// "テキストファイル(*.txt)|*.txt" becomes Qt's "テキストファイル(*.txt) (*.txt)".
QString QtFilter(const QString& filter) {
  if (filter.isEmpty()) return {};
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2) entries << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
  return entries.join(QStringLiteral(";;"));
}

void Prepare(QFileDialog& dialog, const TFileDialogRequest& request) {
  dialog.setDirectory(request.Folder);
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (!request.Filter.isEmpty()) dialog.setNameFilter(QtFilter(request.Filter));
  if (!request.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.DefaultSuffix);
  dialog.setOption(QFileDialog::ReadOnly, false);
}

}  // namespace

TAnswer TQtQuestioner::AskYesNoCancel(MsgIcon icon, const QString& text) {
  TMessageBox box(icon, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_.data());
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    default: return TAnswer::Cancel;
  }
}

bool TQtQuestioner::AskYesNo(MsgIcon icon, const QString& text) {
  TMessageBox box(icon, text, QMessageBox::Yes | QMessageBox::No, parent_.data());
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<QString> TQtInputBox::InputBox(const QString& caption, const QString& prompt, const QString& initial) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<QString> TQtFileDialogs::OpenFile(const TFileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QString> TQtFileDialogs::SaveFile(const TFileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}
