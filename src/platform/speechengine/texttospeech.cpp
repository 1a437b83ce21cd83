/*
 * Answers questions about voice modes from a list set at construction, the per-mode getters
 * sharing one checked lookup.
 */
#include "platform/speechengine/texttospeech.h"

namespace speechengine {

VoiceModeList::VoiceModeList(std::vector<VoiceMode> modes) : modes_(std::move(modes)) {}

int VoiceModeList::ModeCount() const { return static_cast<int>(modes_.size()); }

const VoiceMode& VoiceModeList::At(int mode) const {
  // Mode 1 is the first element; unchecked, mode 0 would turn into a huge unsigned index below.
  if (mode < 1 || mode > ModeCount()) {
    throw ControlError("There is no voice mode " + std::to_string(mode) + ".");
  }
  return modes_[static_cast<std::size_t>(mode - 1)];
}

QString VoiceModeList::ModeName(int mode) const { return At(mode).name; }
int VoiceModeList::LanguageId(int mode) const { return At(mode).languageId; }
QString VoiceModeList::ModeId(int mode) const { return At(mode).modeId; }
QString VoiceModeList::ModeDescription(int mode) const { return At(mode).description; }

}  // namespace speechengine
