/*
 * Checks the help button and F1 through a whole TfrmMain, with recorders in place of the help
 * viewer and the message boxes. SetUp builds the window and then clears the messenger, so a test
 * sees just what its own click or key press causes. Tests that need the help file write it before
 * they trigger the action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <cstring>

#include "main/ufmain.h"
#include "shared/settings.h"
#include "support/fake_speech_controls.h"
#include "support/recordingmessenger.h"
#include "support/test_services.h"
#include "support/tempdatafolder.h"
#include "support/mainwindowparts.h"

namespace {

class MainWindowHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    noSpeech.State.FailAgent = true;
    TMainServices services;
    services.Messenger = &messenger;
    services.SpeechFactory = &noSpeech;
    // Made once the services are filled in. The services record ends with SetUp, but the messenger
    // and speech objects it points to are fixture members and live on.
    window = std::make_unique<TfrmMain>(testServices.Services(services));
    messenger.Clear();  // the start-up messages
  }
  TRecordingHelpViewer& viewer() { return testServices.helpViewer; }

  TempDataFolder folder;
  TRecordingMessenger messenger;
  fakespeech::FakeSpeechControls noSpeech;
  TTestServices testServices;
  // Refers into testServices, which therefore has to be declared before it.
  TSettings& settings = testServices.settings;
  // Declared last so that the window is destroyed first, while the services it was given still
  // exist.
  std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWindowHelpTest, HelpButtonWithoutTheFile) {
  Button(*window, "ToolButton29")->trigger();
  EXPECT_EQ(messenger.texts, QStringList({QStringLiteral("ヘルプファイルがありません。\r\nVanto.chm")}));
  EXPECT_EQ(messenger.icons, std::vector<MsgIcon>({MsgIcon::Error}));
  EXPECT_TRUE(viewer().requests.empty());
}

TEST_F(MainWindowHelpTest, HelpButtonOpensTopicThenContents) {
  folder.write(QStringLiteral("Vanto.chm"), "ITSF");
  Button(*window, "ToolButton29")->trigger();
  EXPECT_TRUE(messenger.texts.isEmpty());
  ASSERT_EQ(viewer().requests.size(), 2u);
  EXPECT_EQ(viewer().requests[0].Owner, window.get());
  EXPECT_EQ(viewer().requests[0].File, QStringLiteral("Vanto.chm"));
  EXPECT_EQ(viewer().requests[0].Command, THelpCommand::DisplayTopic);
  EXPECT_EQ(viewer().requests[1].Owner, nullptr);
  EXPECT_EQ(viewer().requests[1].File, QStringLiteral("Vanto.chm"));
  EXPECT_EQ(viewer().requests[1].Command, THelpCommand::DisplayToc);
}

TEST_F(MainWindowHelpTest, F1AsksForTheContents) {
  folder.write(QStringLiteral("Vanto.chm"), "ITSF");
  window->show();
  window->activateWindow();
  // activateWindow only asks the window system, which may answer later; the key is sent once the
  // window is really active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(Tree(*window), Qt::Key_F1);
  ASSERT_EQ(viewer().requests.size(), 1u);
  EXPECT_EQ(viewer().requests[0].Owner, nullptr);
  EXPECT_EQ(viewer().requests[0].File, QStringLiteral("Vanto.chm"));
  EXPECT_EQ(viewer().requests[0].Command, THelpCommand::DisplayToc);
  EXPECT_TRUE(messenger.texts.isEmpty());
}

}  // namespace
