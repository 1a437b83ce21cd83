#pragma once
// The factory of the program's two speech controls.

#include <memory>

#include "speech/controls.h"

namespace agent {

class SpeechControlFactory : public ISpeechControlFactory {
 public:
  // Both throw ControlError when espeak-ng cannot initialise or no sound output
  // opens. The controls are owned by the caller; `owner` is not used.
  std::unique_ptr<IAgentControl> CreateAgent(QObject* owner) override;
  std::unique_ptr<ITextToSpeechControl> CreateTextToSpeech(QObject* owner) override;
};

}  // namespace agent

// The factory the main window creates its speech controls with.
std::unique_ptr<ISpeechControlFactory> MakeSpeechControlFactory();
