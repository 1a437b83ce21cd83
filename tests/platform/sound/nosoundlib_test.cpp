// Without SDL2 the sound output cannot open: the speech controls cannot be created,
// the box names the missing library, cues are silent and the engine still speaks, unresampled.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/agent/speechfactory.h"
#include "platform/sound/sdlapi.h"
#include "platform/sound/sdlaudio.h"
#include "platform/sound/sdlwaveplayer.h"
#include "platform/speechengine/speechtestkit.h"
#include "platform/speechengine/voicecatalog.h"
#include "speech/uuagentclass.h"
#include "support/agentcreatebox.h"

namespace {

constexpr char kMissing[] = "libSDL2-missing.so.0";

TEST(NoSoundLibrary, SpeechIsUnavailableAndCuesAreSilent) {
  // Before anything in this process has loaded SDL2.
  sound::sdlapi::UseLibrary(kMissing);
  std::string error;
  EXPECT_EQ(sound::SdlAudioSink::Process(&error), nullptr);
  EXPECT_NE(error.find(kMissing), std::string::npos) << error;
  std::string again;
  EXPECT_EQ(sound::SdlAudioSink::Process(&again), nullptr);
  EXPECT_EQ(again, error);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wave = dir.filePath(QStringLiteral("Touch.wav"));
  QFile file(wave);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(testkit::WaveBytes(std::vector<std::int16_t>(2205, 1200), 22050, 1));
  file.close();
  EXPECT_EQ(sound::LoadWaveFile(wave), nullptr);
  auto player = MakeWavePlayer();
  EXPECT_TRUE(player->Exists(wave));
  player->Play(wave);  // silence, no failure

  auto factory = MakeSpeechControlFactory();
  EXPECT_THROW(factory->CreateTextToSpeech(nullptr), ControlError);
  const QString box = AgentCreateFailureBox(*factory);
  EXPECT_EQ(box, QStringLiteral("AgentClassCreate\r\nサウンド出力を開けません: ") +
                                    QString::fromStdString(error));
}

TEST(NoSoundLibrary, TheEngineSpeaksBeyondTheVoicesPitchWithoutTheResampler) {
  sound::sdlapi::UseLibrary(kMissing);
  std::string error;
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  ASSERT_NE(engine, nullptr) << error;
  const speechengine::VoiceMode* peter = nullptr;
  for (const speechengine::VoiceMode& m : engine->Modes()) {
    if (m.name == QStringLiteral("Peter")) peter = &m;
  }
  ASSERT_NE(peter, nullptr);
  // Higher than the voice reaches: the synthesised sound would be resampled.
  ASSERT_NE(speechengine::PlanSpeaking(*peter->pitch, 150, 250).shift, 1.0);
  testkit::VirtualPlayer player(*engine);
  engine->Speak(*peter, QStringLiteral("\\Spd=150\\\\Pit=250\\\\Mrk=1\\Slowly.\\Mrk=2\\"));
  ASSERT_TRUE(player.PlayToEnd());
  EXPECT_EQ(player.MarkValues(), (std::vector<int>{1, 2}));
  EXPECT_GT(testkit::PeakIn(player.Pcm(), 0, player.Pcm().size()), 500);
  EXPECT_EQ(sound::sdlapi::Acquire(), nullptr);
}

}  // namespace
