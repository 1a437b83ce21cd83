/*
 * Checks how the main window owns its text editor: a tool button creates it, shows the same one
 * again after hiding, and creates a new one once it was closed. Closing either window with
 * modified text asks a question, which the tests answer through testServices.questioner; the
 * answer has to be set before close() is called.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <cstring>

#include "browser/librarybrowser.h"
#include "editor/editorwidgets.h"
#include "editor/linetextview.h"
#include "editor/ufeditor.h"
#include "main/ufmain.h"
#include "shared/settings.h"
#include "support/fake_speech_controls.h"
#include "support/tempdatafolder.h"
#include "support/test_services.h"
#include "support/mainwindowparts.h"

namespace {

class MainWindowEditorTest : public ::testing::Test {
 protected:
  // Each test starts from a default settings record.
  void SetUp() override { settings.SetRecord(TSettingsRecord{}); }
  std::unique_ptr<TfrmMain> OpenMain() {
    // Set before the window is built, so that it holds from the first use of the factory on.
    noSpeech.State.FailAgent = true;
    TMainServices services;
    services.Messenger = &messenger;
    services.SpeechFactory = &noSpeech;
    return std::make_unique<TfrmMain>(testServices.Services(services));
  }
  // Finds a hidden editor too, since hiding does not take it out of its parent; null means there
  // is none.
  static TfrmEditor* EditorOf(TfrmMain& w) { return w.findChild<TfrmEditor*>(QStringLiteral("frmEditor")); }
  static TEditorText* TextOf(TfrmEditor* editor) {
    return editor->findChild<TEditorText*>(QStringLiteral("RichEdit1"));
  }
  TempDataFolder folder;
  TRecordingMessenger messenger;
  fakespeech::FakeSpeechControls noSpeech;
  TTestServices testServices;
  // Refers into testServices and so must be declared after it.
  TSettings& settings = testServices.settings;
};

TEST_F(MainWindowEditorTest, TheEditorButtonOpensOneEditorAndBringsItBack) {
  auto w = OpenMain();
  EXPECT_EQ(EditorOf(*w), nullptr);
  Button(*w, "ToolButton18")->trigger();
  // Turns null when the editor is destroyed, where a plain pointer would dangle.
  QPointer<TfrmEditor> editor = EditorOf(*w);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(editor->isWindow());
  EXPECT_EQ(editor->findChild<TLibraryBrowser*>(QStringLiteral("Panel1"))->AppDir(), w->DataFolder());
  TextOf(editor)->setPlainText(QStringLiteral("ペン\nPen.\n"));
  TextOf(editor)->setModified(true);
  editor->hide();

  Button(*w, "ToolButton18")->trigger();
  EXPECT_EQ(EditorOf(*w), editor.data());
  // EditorOf() returns a single match, so only the count shows that no second editor was made.
  EXPECT_EQ(w->findChildren<TfrmEditor*>().size(), 1);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(TextOf(editor)->toPlainText(), QStringLiteral("ペン\nPen.\n"));

  // Closed, it goes; the button then opens a new one.
  testServices.questioner.answers = {TAnswer::No};
  editor->close();
  // Deferred deletion waits for an event loop, and none runs here, so the pending deletion is
  // carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull());
  Button(*w, "ToolButton18")->trigger();
  ASSERT_NE(EditorOf(*w), nullptr);
  EXPECT_TRUE(TextOf(EditorOf(*w))->toPlainText().isEmpty());
}

TEST_F(MainWindowEditorTest, TheMainWindowClosesOnlyAfterTheEditorAgreed) {
  auto w = OpenMain();
  w->show();
  Button(*w, "ToolButton18")->trigger();
  QPointer<TfrmEditor> editor = EditorOf(*w);
  ASSERT_NE(editor, nullptr);
  TextOf(editor)->setPlainText(QStringLiteral("draft"));
  TextOf(editor)->setModified(true);
  testServices.questioner.answers = {TAnswer::Cancel};
  // Cancel in the editor's question stops the main window's close, and both windows stay.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(editor.isNull());
  EXPECT_EQ(testServices.questioner.texts.size(), 1);

  testServices.questioner.answers = {TAnswer::No};
  EXPECT_TRUE(w->close());
  // The editor is a child of the main window, so it cannot outlive it.
  w.reset();
  EXPECT_TRUE(editor.isNull());
}

}  // namespace
