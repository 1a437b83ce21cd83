#pragma once
// The process's sound output in the abstract: one mono 16-bit stream at a fixed
// rate, mixed from two voices, the speech stream and the cue. A sink drives the
// mixer: the SDL sink from its audio callback, the manual sink when a test pulls
// samples in virtual time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sound {

// Every voice and every sink runs at this rate, mono, signed 16-bit.
inline constexpr int kSampleRate = 22050;

using Samples = std::vector<std::int16_t>;

// The speech voice of the mixer. Render adds up to `frames` samples into `out`
// (which already holds the other voices) and returns how many it added;
// `outputFrame` is the mixer's frame counter at out[0].
class ISpeechSource {
 public:
  virtual ~ISpeechSource() = default;
  virtual std::size_t Render(std::int32_t* out, std::size_t frames, std::uint64_t outputFrame) = 0;
};

class AudioMixer {
 public:
  // The speech source to pull from (nullptr: none). The source must outlive its
  // attachment; after SetSpeechSource returns the old source is no longer called.
  void SetSpeechSource(ISpeechSource* source);
  ISpeechSource* SpeechSource() const;

  // What a sink that opens its device on demand is told before a voice starts: by
  // PlayCue and, for speech, by the source's owner through Wake. Set before the mixer
  // is handed out; called on the thread that starts the voice.
  void SetWakeHandler(std::function<void()> wake);
  void Wake();

  // Starts a cue; a cue still playing is cut off. nullptr or empty stops the cue.
  void PlayCue(std::shared_ptr<const Samples> cue);
  void StopCue();
  bool CuePlaying() const;

  // Fills out[0..frames) with the mix of both voices (silence where none plays).
  void Render(std::int16_t* out, std::size_t frames);
  // Frames rendered so far (the position in the output).
  std::uint64_t FramesRendered() const;

 private:
  std::function<void()> wake_;
  mutable std::mutex sourceMutex_;  // held while the speech source renders
  ISpeechSource* source_ = nullptr;
  mutable std::mutex cueMutex_;
  std::shared_ptr<const Samples> cue_;
  std::size_t cuePos_ = 0;
  std::uint64_t frames_ = 0;  // guarded by sourceMutex_
  std::vector<std::int32_t> scratch_;
};

// What drives a mixer.
class IAudioSink {
 public:
  virtual ~IAudioSink() = default;
  virtual AudioMixer& Mixer() = 0;
};

// A sink without a device: the caller pulls the samples itself (virtual time).
class ManualAudioSink : public IAudioSink {
 public:
  AudioMixer& Mixer() override { return mixer_; }
  // Renders the next `frames` samples.
  Samples Pull(std::size_t frames);

 private:
  AudioMixer mixer_;
};

}  // namespace sound
