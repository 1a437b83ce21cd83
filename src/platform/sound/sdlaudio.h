#pragma once
// The one SDL2 audio device of the process and the loading of wave files into
// the mixer's format.

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sound/audiomixer.h"

namespace sound {

namespace sdlapi {
struct Functions;
}

class SdlAudioSink : public IAudioSink {
 public:
  // The process's output (22050 Hz mono 16-bit; SDL converts to the hardware). The
  // first call checks that a device opens, and closes it again: SDL2 is then
  // unloaded until the first sound, which opens the device for the rest of the
  // process. nullptr when SDL2 cannot be loaded or no
  // device opens; `error` then says why. A failed check is made again on the next
  // call (a failed load is not).
  static SdlAudioSink* Process(std::string* error = nullptr);

  AudioMixer& Mixer() override { return mixer_; }
  // Whether the device is open (soon after the first sound starts).
  bool DeviceOpen() const;

  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

 private:
  SdlAudioSink();
  // Check: whether a device opens, left paused. Sound: the device opened and
  // playing, or, where none opens any more, SDL's silent driver.
  enum class Purpose { Check, Sound };
  // With mutex_ held. False, with SDL's reason, when no device opens.
  bool OpenLocked(Purpose purpose, std::string* error);
  void CloseLocked();
  static void Callback(void* self, std::uint8_t* stream, int len);

  AudioMixer mixer_;
  std::mutex mutex_;  // held while the device opens or closes
  std::shared_ptr<const sdlapi::Functions> sdl_;  // held while the device is open
  std::uint32_t device_ = 0;
  std::atomic<bool> open_{false};
  std::atomic<bool> opening_{false};  // a thread of the wake is opening it
};

// Loads a wave file and converts it to the mixer's format. nullptr when the file
// is missing or not a wave file SDL can read, or SDL2 cannot be loaded.
std::shared_ptr<const Samples> LoadWaveFile(const QString& path);

}  // namespace sound
