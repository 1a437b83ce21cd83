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
  if (!engine) throw ControlError("The speech engine cannot start: " + error);
  sound::SdlAudioSink* sink = sound::SdlAudioSink::Process(&error);
  if (!sink) throw ControlError("No sound output can be opened: " + error);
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
