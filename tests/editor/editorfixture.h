#pragma once
// An editor window on a temporary data folder, with scripted dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <cstring>

#include "browser/librarybrowser.h"
#include "editor/editorhost.h"
#include "editor/editorwidgets.h"
#include "editor/formatcheck.h"
#include "editor/linetextview.h"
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
  QString Text() const { return TextBox()->toPlainText(); }
  void SetText(const QString& text) {
    TextBox()->selectAll();
    TextBox()->InsertText(text);
  }

  // The window's parts, found by their designer names.
  template <class T>
  T* Child(const QString& name) const {
    T* child = editor->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
  }
  TEditorText* TextBox() const { return Child<TEditorText>(QStringLiteral("RichEdit1")); }
  TCheckColumn* CheckColumn() const { return Child<TCheckColumn>(QStringLiteral("RichEdit2")); }
  TLibraryBrowser* Browser() const { return Child<TLibraryBrowser>(QStringLiteral("Panel1")); }
  QAction* Action(const char* name) const { return Child<QAction>(QString::fromLatin1(name)); }
  void Trigger(const char* name) { Action(name)->trigger(); }
  QString StatusText(int panel) const { return Child<QLabel>(QStringLiteral("StatusPanel%1").arg(panel))->text(); }
  bool Modified() const { return TextBox()->isModified(); }
  // The edited file as the caption names it; empty while it has none.
  QString FileName() const {
    QString title = editor->windowTitle();
    const QString head = QStringLiteral("Vantolo エディタ  "), tail = QStringLiteral("  ");
    EXPECT_TRUE(title.startsWith(head) && title.endsWith(tail)) << title.toStdString();
    return title.mid(head.size(), title.size() - head.size() - tail.size());
  }
  // What Save As proposes (then cancelled): "無題.txt" while the text has no file yet.
  TFileDialogRequest SaveAsProposal() {
    dialogs.saveAnswers.push_front(std::nullopt);
    Trigger("SaveAs");
    if (dialogs.saved.empty()) return {};
    const TFileDialogRequest proposal = dialogs.saved.back();
    dialogs.saved.pop_back();
    return proposal;
  }
  bool Untitled() { return SaveAsProposal().FileName == QStringLiteral("無題.txt"); }
  // Save or Save As run as their commands; true when the modified text was written.
  bool SaveBy(const char* command) {
    EXPECT_TRUE(Modified()) << "nothing to save";
    Trigger(command);
    return !Modified();
  }
  bool Save() { return SaveBy("Save"); }
  bool SaveAs() { return SaveBy("SaveAs"); }
  // Opens path through the Open command's dialog; true when it was loaded.
  bool Load(const QString& path) {
    dialogs.openAnswers.push_front(path);
    const std::size_t asked = dialogs.opened.size();
    Trigger("Open");
    if (dialogs.opened.size() > asked) dialogs.opened.pop_back();
    return FileName() == path && !Modified();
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
