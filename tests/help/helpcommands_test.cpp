/*
 * Drives THelpCommands with a fake host, a recording viewer and a recording messenger, so the
 * tests can check what each request sends to the viewer and to the user. The command object works
 * on the fixture's own members: a test sets host.path or viewer.window after it was built, and the
 * next call sees the change.
 */
#include <gtest/gtest.h>

#include "help/helpcommands.h"
#include "help/helphost.h"
#include "support/fake_dialogs.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

namespace {

class TFakeHelpHost : public IHelpHost {
 public:
  QString HelpFilePath() const override { return path; }
  QWidget* OwnerWindow() override { return owner; }
  QString path;
  QWidget* owner = reinterpret_cast<QWidget*>(0x1000);  // only compared, never used
};

class HelpCommandsTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  TFakeHelpHost host;
  TRecordingHelpViewer viewer;
  TRecordingMessenger messenger;
  // Declared last: members are built in order and destroyed in reverse, so the three objects it is
  // given exist before it and outlive it.
  THelpCommands help{host, viewer, messenger};
};

TEST_F(HelpCommandsTest, HelpButtonShowsTheTopicThenTheContents) {
  host.path = folder.write(QStringLiteral("Vanto.chm"), "ITSF");
  help.ShowHelp();
  ASSERT_EQ(viewer.requests.size(), 2u);
  EXPECT_EQ(viewer.requests[0].Owner, host.owner);
  EXPECT_EQ(viewer.requests[0].File, QStringLiteral("Vanto.chm"));  // the bare name
  EXPECT_EQ(viewer.requests[0].Command, THelpCommand::DisplayTopic);
  EXPECT_EQ(viewer.requests[1].Owner, nullptr);
  EXPECT_EQ(viewer.requests[1].File, QStringLiteral("Vanto.chm"));
  EXPECT_EQ(viewer.requests[1].Command, THelpCommand::DisplayToc);
  EXPECT_EQ(help.HelpFileName, QStringLiteral("Vanto.chm"));
  EXPECT_TRUE(messenger.texts.isEmpty());
}

TEST_F(HelpCommandsTest, MissingHelpFileGivesTheMessageOnly) {
  for (const QString& path : {folder.file(QStringLiteral("Vanto.chm")), folder.path()}) {  // none, or a folder
    host.path = path;
    help.ShowHelp();
  }
  EXPECT_TRUE(viewer.requests.empty());
  // Both rounds add to the same messenger, hence two equal texts. The second path is the folder
  // itself, yet the message still names Vanto.chm, so that name is not taken from the path.
  EXPECT_EQ(messenger.texts, QStringList(2, QStringLiteral("ヘルプファイルがありません。\r\nVanto.chm")));
  EXPECT_EQ(messenger.icons, std::vector<MsgIcon>(2, MsgIcon::Error));
  EXPECT_TRUE(help.HelpFileName.isEmpty());
}

TEST_F(HelpCommandsTest, HelpRequestsWithDataAreIgnored) {
  struct Row {
    const char* name;
    std::uint16_t command;
    std::int32_t data;
    bool shown;
  };
  const Row rows[] = {
      {"contents", helprequest::Contents, 0, true},
      {"context zero", helprequest::Context, 0, true},
      {"a context number", helprequest::Context, 1001, false},
      {"negative data", helprequest::Contents, -1, false},
  };
  for (const Row& r : rows) {
    viewer.requests.clear();
    viewer.window = reinterpret_cast<QWidget*>(0x2000);
    bool callHelp = true;
    // callHelp goes in as true and must come back false, also for the requests that show nothing:
    // an ignored request still counts as handled.
    EXPECT_TRUE(help.FormHelp(r.command, r.data, callHelp)) << r.name;
    EXPECT_FALSE(callHelp) << r.name;
    EXPECT_EQ(help.HelpFileName, QStringLiteral("Vanto.chm")) << r.name;
    ASSERT_EQ(viewer.requests.size(), r.shown ? 1u : 0u) << r.name;
    if (r.shown) {
      EXPECT_EQ(viewer.requests[0].Command, THelpCommand::DisplayToc) << r.name;
      EXPECT_EQ(viewer.requests[0].Owner, nullptr) << r.name;
    }
    // The same rule seen through the return value: Context with 1001 gives nullptr although the
    // viewer has a window to offer.
    EXPECT_EQ(help.ShowHtmlHelp(r.command, r.data), r.shown ? viewer.window : nullptr) << r.name;
  }
  EXPECT_TRUE(messenger.texts.isEmpty());
}

}  // namespace
