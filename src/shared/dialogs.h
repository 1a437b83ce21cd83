#pragma once
// The modal questions the windows ask besides a message box: Yes/No(/Cancel), a
// one-line input box, and the open and save file dialogs. Behind interfaces so that
// logic can ask and a test can answer without a modal loop.

#include <QString>
#include <optional>

#include "shared/messages.h"

enum class TAnswer { Yes, No, Cancel };

class IQuestioner {
 public:
  virtual ~IQuestioner() = default;
  // A modal box with the icon and the buttons Yes, No and Cancel; the close box answers Cancel.
  virtual TAnswer AskYesNoCancel(MsgIcon icon, const QString& text) = 0;
  // A modal box with the icon and the buttons Yes and No; the close box answers No.
  virtual bool AskYesNo(MsgIcon icon, const QString& text) = 0;
};

class IInputBox {
 public:
  virtual ~IInputBox() = default;
  // A one-line input box; the text entered, or nothing when the box is cancelled.
  virtual std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                          const QString& initial) = 0;
};

// What an open or save dialog starts with.
struct TFileDialogRequest {
  QString Folder;         // start folder
  QString FileName;       // proposed file name (save dialog)
  QString Filter;         // "テキストファイル(*.txt)|*.txt" style; empty for all files
  QString DefaultSuffix;  // appended when the name typed has none, without the dot
};

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  // An existing file chosen by the learner, or nothing when cancelled.
  virtual std::optional<QString> OpenFile(const TFileDialogRequest& request) = 0;
  // The path to save to (an existing file only after the learner agreed to replace it),
  // or nothing when cancelled.
  virtual std::optional<QString> SaveFile(const TFileDialogRequest& request) = 0;
};
