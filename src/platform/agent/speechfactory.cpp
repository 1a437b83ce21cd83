#include "platform/agent/speechfactory.h"

#include "platform/agent/agentcontrol.h"
#include "platform/sound/sdlaudio.h"
#include "platform/speechengine/texttospeech.h"

namespace agent {

namespace {

// The engine, playing through the process's sound output.
speechengine::SpeechEngine& ReadyEngine() {
  std::string error;
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  if (!engine) throw ControlError("音声合成エンジン（espeak-ng）を起動できません: " + error);
  sound::SdlAudioSink* sink = sound::SdlAudioSink::Process(&error);
  if (!sink) throw ControlError("サウンド出力を開けません: " + error);
  engine->AttachOutput(&sink->Mixer());
  return *engine;
}

}  // namespace

std::unique_ptr<IAgentControl> SpeechControlFactory::CreateAgent(QObject*) {
  return std::make_unique<AgentControl>(ReadyEngine());
}

std::unique_ptr<ITextToSpeechControl> SpeechControlFactory::CreateTextToSpeech(QObject*) {
  return std::make_unique<speechengine::VoiceModeList>(ReadyEngine().Modes());
}

}  // namespace agent

std::unique_ptr<ISpeechControlFactory> MakeSpeechControlFactory() {
  return std::make_unique<agent::SpeechControlFactory>();
}
