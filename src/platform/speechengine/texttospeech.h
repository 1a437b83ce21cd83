#pragma once
// The text-to-speech control: the list of voice modes, numbered from 1.

#include <vector>

#include "platform/speechengine/voicecatalog.h"
#include "speech/controls.h"

namespace speechengine {

class VoiceModeList : public ITextToSpeechControl {
 public:
  explicit VoiceModeList(std::vector<VoiceMode> modes);

  int ModeCount() const override;
  // Each throws ControlError for a number outside 1..ModeCount().
  QString ModeName(int mode) const override;
  int LanguageId(int mode) const override;
  QString ModeId(int mode) const override;
  QString ModeDescription(int mode) const override;

 private:
  const VoiceMode& At(int mode) const;
  std::vector<VoiceMode> modes_;
};

}  // namespace speechengine
