// Without any sound device the speech controls cannot be created and cues are silent.
#include <gtest/gtest.h>

#include "platform/agent/speechfactory.h"
#include "platform/sound/sdlaudio.h"
#include "platform/sound/sdlwaveplayer.h"
#include "speech/uuagentclass.h"
#include "support/agentcreatebox.h"

namespace {

TEST(NoSoundDevice, SpeechIsUnavailableAndCuesAreSilent) {
  // Before anything in this process has opened the sound output.
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  auto factory = MakeSpeechControlFactory();
  EXPECT_THROW(factory->CreateAgent(nullptr), ControlError);
  EXPECT_THROW(factory->CreateTextToSpeech(nullptr), ControlError);
  std::string error;
  EXPECT_EQ(sound::SdlAudioSink::Process(&error), nullptr);
  EXPECT_FALSE(error.empty());
  auto player = MakeWavePlayer();
  player->Play(QStringLiteral("Touch.wav"));  // silence, no failure

  // The box keeps its first line and names the cause with SDL's own reason below it.
  const QString box = AgentCreateFailureBox(*factory);
  EXPECT_EQ(box, QStringLiteral("AgentClassCreate\r\nサウンド出力を開けません: ") +
                                    QString::fromStdString(error));
}

}  // namespace
