#pragma once
// An editor window on a temporary data folder, with scripted dialogs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <cstring>

#include "browser/librarybrowser.h"
#include "editor/editorhost.h"
#include "editor/editorwidgets.h"
#include "editor/formatcheck.h"
#include "editor/ufeditor.h"
#include "platform/screens/screenplace.h"
#include "platform/shellicons/shellicons.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/fake_dialogs.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"
#include "support/testeditorhost.h"

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    SetDefaultSettings(settings, QSize(1024, 768));
    host.folder = folder.path() + QLatin1Char('/');
  }
  void TearDown() override {
    delete editor.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TfrmEditor* Open() {
    TEditorServices services;
    services.Messenger = &messenger;
    services.Questioner = &questioner;
    services.InputBox = &inputBox;
    services.FileDialogs = &dialogs;
    services.Screens = screens;
    services.Settings = &settings;
    editor = new TfrmEditor(services, host);
    return editor;
  }
  // Closes the window as its close box does; true when it went.
  bool CloseWindow() {
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return editor.isNull();
  }
  QString Text() const { return editor->RichEdit1->toPlainText(); }
  void SetText(const QString& text) {
    editor->RichEdit1->selectAll();
    editor->RichEdit1->InsertText(text);
  }
  static std::string Sjis(const QString& text) { return codepage::FromUnicode(text).value(); }

  TempDataFolder folder;
  TTestEditorHost host;
  TRecordingMessenger messenger;
  TSettings settings;
  TScriptedQuestioner questioner;
  TScriptedInputBox inputBox;
  TScriptedFileDialogs dialogs;
  TDesktopScreens desktopScreens;
  const IScreens* screens = &desktopScreens;
  QPointer<TfrmEditor> editor;
};
