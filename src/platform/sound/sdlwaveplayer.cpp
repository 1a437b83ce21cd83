#include "platform/sound/sdlwaveplayer.h"

#include <QFileInfo>

#include "platform/sound/sdlaudio.h"

namespace sound {

SdlWavePlayer::SdlWavePlayer(IAudioSink* sink) : sink_(sink) {}

SdlWavePlayer::SdlWavePlayer(std::function<IAudioSink*()> openSink) : openSink_(std::move(openSink)) {}

IAudioSink* SdlWavePlayer::Sink() {
  if (openSink_) {
    sink_ = openSink_();
    openSink_ = nullptr;
  }
  return sink_;
}

bool SdlWavePlayer::Exists(const QString& fileName) const {
  return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

void SdlWavePlayer::Play(const QString& fileName) {
  if (fileName.isEmpty()) return;
  IAudioSink* sink = Sink();
  if (!sink) return;
  const QFileInfo info(fileName);
  if (!info.isFile()) return;
  CachedCue& cached = cues_[info.absoluteFilePath()];
  const QDateTime modified = info.lastModified();
  if (!cached.Cue || cached.Modified != modified || cached.Size != info.size()) {
    // Before the first sound the output starts opening first, so that decoding the
    // file shares the SDL2 it loads rather than loading and unloading it once more.
    sink->Mixer().Wake();
    cached.Cue = LoadWaveFile(fileName);
    cached.Modified = modified;
    cached.Size = info.size();
  }
  if (cached.Cue) sink->Mixer().PlayCue(cached.Cue);
}

}  // namespace sound

std::unique_ptr<IWavePlayer> MakeWavePlayer() {
  return std::make_unique<sound::SdlWavePlayer>([] { return sound::SdlAudioSink::Process(); });
}
