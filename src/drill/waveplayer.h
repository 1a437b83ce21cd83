#pragma once
// The simple wave player behind the drill's sound cues: fire and forget, a new cue
// cuts off the one that plays, a missing file or no sound device means silence.

#include <QString>

class IWavePlayer {
 public:
  virtual ~IWavePlayer() = default;
  // True when a file of that name exists (looked up relative to the current folder).
  virtual bool Exists(const QString& fileName) const = 0;
  // Starts playing the wave file asynchronously; returns at once.
  virtual void Play(const QString& fileName) = 0;
};
