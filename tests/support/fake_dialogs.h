#pragma once
// Answers to the modal questions, given by the test in advance; every question asked
// is recorded. No fake ever opens a window.

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "help/helpviewer.h"
#include "shared/dialogs.h"

class TScriptedQuestioner : public IQuestioner {
 public:
  TAnswer AskYesNoCancel(MsgIcon icon, const QString& text) override {
    icons.push_back(icon);
    texts << text;
    return Next(TAnswer::Cancel);
  }
  bool AskYesNo(MsgIcon icon, const QString& text) override {
    icons.push_back(icon);
    texts << text;
    return Next(TAnswer::No) == TAnswer::Yes;
  }
  // Answers in order; once they run out the close box answers (Cancel, or No).
  std::deque<TAnswer> answers;
  std::vector<MsgIcon> icons;
  QStringList texts;

 private:
  TAnswer Next(TAnswer closeBox) {
    if (answers.empty()) return closeBox;
    const TAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

class TScriptedInputBox : public IInputBox {
 public:
  std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& initial) override {
    captions << caption;
    prompts << prompt;
    initials << initial;
    if (answers.empty()) return std::nullopt;
    const std::optional<QString> a = answers.front();
    answers.pop_front();
    return a;
  }
  // nullopt stands for Cancel; once they run out every box is cancelled.
  std::deque<std::optional<QString>> answers;
  QStringList captions, prompts, initials;
};

class TScriptedFileDialogs : public IFileDialogs {
 public:
  std::optional<QString> OpenFile(const TFileDialogRequest& request) override {
    opened.push_back(request);
    return Next(openAnswers);
  }
  std::optional<QString> SaveFile(const TFileDialogRequest& request) override {
    saved.push_back(request);
    return Next(saveAnswers);
  }
  std::deque<std::optional<QString>> openAnswers, saveAnswers;
  std::vector<TFileDialogRequest> opened, saved;

 private:
  static std::optional<QString> Next(std::deque<std::optional<QString>>& q) {
    if (q.empty()) return std::nullopt;
    const std::optional<QString> a = q.front();
    q.pop_front();
    return a;
  }
};

class TRecordingHelpViewer : public IHelpViewer {
 public:
  struct TRequest {
    QWidget* Owner;
    QString File;
    THelpCommand Command;
  };
  QWidget* HtmlHelp(QWidget* owner, const QString& file, THelpCommand command) override {
    requests.push_back({owner, file, command});
    return window;
  }
  std::vector<TRequest> requests;
  QWidget* window = nullptr;  // what the viewer answers
};
