// Without espeak-ng's data the speech engine cannot start; the box says why.
#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>

#include "platform/agent/speechfactory.h"
#include "speech/uuagentclass.h"
#include "support/agentcreatebox.h"

namespace {

TEST(NoSpeechEngine, TheBoxNamesTheEngineAndItsOwnReason) {
  // Before anything in this process has started espeak-ng: an empty data folder.
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  qputenv("ESPEAK_DATA_PATH", QFile::encodeName(empty.path()));
  auto factory = MakeSpeechControlFactory();
  const QString box = AgentCreateFailureBox(*factory);
  const QStringList lines = box.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 2) << box.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("AgentClassCreate"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("音声合成エンジン（espeak-ng）を起動できません: "))) << lines[1].toStdString();
  // espeak-ng's own words name the file it looked for in the empty folder.
  EXPECT_TRUE(lines[1].contains(empty.path())) << lines[1].toStdString();
}

}  // namespace
