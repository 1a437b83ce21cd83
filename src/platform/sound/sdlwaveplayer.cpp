#include "platform/sound/sdlwaveplayer.h"

#include <QFileInfo>

#include "platform/sound/sdlaudio.h"

namespace sound {

SdlWavePlayer::SdlWavePlayer(IAudioSink* sink) : sink_(sink) {}

bool SdlWavePlayer::Exists(const QString& fileName) const {
  return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

void SdlWavePlayer::Play(const QString& fileName) {
  if (!sink_ || !Exists(fileName)) return;
  auto cue = LoadWaveFile(fileName);
  if (!cue) return;
  sink_->Mixer().PlayCue(std::move(cue));
}

}  // namespace sound

std::unique_ptr<IWavePlayer> MakeWavePlayer() {
  return std::make_unique<sound::SdlWavePlayer>(sound::SdlAudioSink::Process());
}
