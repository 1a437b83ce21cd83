#pragma once
// The one SDL2 audio device of the process and the loading of wave files into
// the mixer's format.

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/audiomixer.h"

namespace sound {

class SdlAudioSink : public IAudioSink {
 public:
  // The process's output, opened on first use (22050 Hz mono 16-bit; SDL converts
  // to the hardware). nullptr when SDL2 cannot be loaded or no device can be
  // opened; `error` then says why. A failed open is tried again on the next call
  // (a failed load is not); an open device stays open for the life of the process.
  static SdlAudioSink* Process(std::string* error = nullptr);

  AudioMixer& Mixer() override { return mixer_; }
  std::uint32_t Device() const { return device_; }

  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

 private:
  SdlAudioSink() = default;
  static void Callback(void* self, std::uint8_t* stream, int len);

  AudioMixer mixer_;
  std::uint32_t device_ = 0;
};

// Loads a wave file and converts it to the mixer's format. nullptr when the file
// is missing or not a wave file SDL can read, or SDL2 cannot be loaded.
std::shared_ptr<const Samples> LoadWaveFile(const QString& path);

}  // namespace sound
