// Without chmlib no help file opens: the reader says which library is missing and
// the viewer shows its box for a file it cannot open.
#include <gtest/gtest.h>

#include <QApplication>

#include "help/helpviewer.h"
#include "platform/help/chmapi.h"
#include "platform/help/chmfile.h"
#include "platform/help/chmhelpviewer.h"
#include "support/recordingmessenger.h"

namespace {

constexpr char kMissing[] = "libchm-missing.so.1";

TEST(NoHelpLibrary, TheViewerSaysTheFileCannotBeOpenedAndWhy) {
  // Before anything in this process has loaded chmlib.
  chmapi::UseLibrary(kMissing);
  const QString fixture = QStringLiteral(FIXTURE_CHM);
  QString why;
  EXPECT_EQ(TChmFile::Open(fixture, &why), nullptr);
  EXPECT_TRUE(why.startsWith(QStringLiteral("ヘルプファイルを読むライブラリ（chmlib）を読み込めません: "))) << why.toStdString();
  EXPECT_TRUE(why.contains(QLatin1String(kMissing))) << why.toStdString();

  TRecordingMessenger messenger;
  std::unique_ptr<IHelpViewer> viewer = MakeHelpViewer(messenger);
  EXPECT_EQ(viewer->HtmlHelp(nullptr, fixture, THelpCommand::DisplayTopic), nullptr);
  EXPECT_EQ(viewer->HtmlHelp(nullptr, fixture, THelpCommand::DisplayToc), nullptr);
  QApplication::processEvents();
  EXPECT_EQ(messenger.texts, QStringList({QStringLiteral("ヘルプファイルを開けません。\r\n") + fixture +
                                          QStringLiteral("\r\n") + why}));
  EXPECT_EQ(messenger.icons, std::vector<MsgIcon>({MsgIcon::Error}));
}

}  // namespace
