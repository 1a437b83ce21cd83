#pragma once
// The drill's wave player on the process's sound output.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "platform/sound/audiomixer.h"
#include "drill/waveplayer.h"

namespace sound {

class SdlWavePlayer : public IWavePlayer {
 public:
  // Plays into the sink's mixer; a null sink makes every cue silent.
  explicit SdlWavePlayer(IAudioSink* sink);
  // The sink is asked for at the first cue, not before: opening the sound output
  // belongs to the first sound, not to the start of the program.
  explicit SdlWavePlayer(std::function<IAudioSink*()> openSink);

  bool Exists(const QString& fileName) const override;
  // Starts the file, cutting off the cue that plays. A missing or unreadable file
  // plays nothing and leaves the playing cue alone. A file is decoded once and again
  // only when it changes on disk, so a key press costs a file lookup, not a decode.
  void Play(const QString& fileName) override;

 private:
  struct CachedCue {
    QDateTime Modified;
    qint64 Size = -1;
    std::shared_ptr<const Samples> Cue;
  };
  IAudioSink* Sink();

  IAudioSink* sink_ = nullptr;
  std::function<IAudioSink*()> openSink_;
  QHash<QString, CachedCue> cues_;
};

}  // namespace sound

// The wave player of the program: on the process's sound output, silent where
// no device opens.
std::unique_ptr<IWavePlayer> MakeWavePlayer();
