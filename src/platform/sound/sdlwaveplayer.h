#pragma once
// The drill's wave player on the process's sound output.

#include <memory>

#include "platform/sound/audiomixer.h"
#include "platform/sound/waveplayer.h"

namespace sound {

class SdlWavePlayer : public IWavePlayer {
 public:
  // Plays into the sink's mixer; a null sink makes every cue silent.
  explicit SdlWavePlayer(IAudioSink* sink);

  bool Exists(const QString& fileName) const override;
  // Loads the file and starts it, cutting off the cue that plays. A missing or
  // unreadable file plays nothing and leaves the playing cue alone.
  void Play(const QString& fileName) override;

 private:
  IAudioSink* sink_;
};

}  // namespace sound

// The wave player of the program: on the process's sound output, silent where
// no device opens.
std::unique_ptr<IWavePlayer> MakeWavePlayer();
