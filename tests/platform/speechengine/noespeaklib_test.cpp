// Without the espeak-ng library the speech engine cannot start; the box says why.
#include <gtest/gtest.h>

#include <QObject>

#include "platform/agent/speechfactory.h"
#include "platform/speechengine/espeakapi.h"
#include "platform/speechengine/speechengine.h"
#include "speech/uuagentclass.h"
#include "support/agentcreatebox.h"

namespace {

constexpr char kMissing[] = "libespeak-ng-missing.so.1";

TEST(NoSpeechLibrary, TheBoxNamesTheEngineAndTheMissingLibrary) {
  // Before anything in this process has loaded espeak-ng.
  speechengine::espeakapi::UseLibrary(kMissing);
  std::string error;
  EXPECT_EQ(speechengine::SpeechEngine::Instance(&error), nullptr);
  EXPECT_NE(error.find(kMissing), std::string::npos) << error;

  auto factory = MakeSpeechControlFactory();
  EXPECT_THROW(factory->CreateTextToSpeech(nullptr), ControlError);
  const QString box = AgentCreateFailureBox(*factory);
  EXPECT_EQ(box, QStringLiteral("AgentClassCreate\r\n音声合成エンジン（espeak-ng）を起動できません: ") +
                                    QString::fromStdString(error));
}

}  // namespace
