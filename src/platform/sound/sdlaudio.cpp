#include "platform/sound/sdlaudio.h"

#include <QFile>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/sound/sdlapi.h"

namespace sound {

SdlAudioSink::SdlAudioSink() {
  // Off the caller's thread: a key that plays the first cue does not wait for the
  // device to open. The mixer holds the voice until the device starts pulling it.
  mixer_.SetWakeHandler([this] {
    if (open_ || opening_.exchange(true)) return;
    auto open = [this] {
      {
        std::lock_guard lock(mutex_);
        OpenLocked(Purpose::Sound, nullptr);
      }
      opening_ = false;
    };
    try {
      std::thread(open).detach();  // the sink lives until the process ends
    } catch (const std::system_error&) {
      open();
    }
  });
}

SdlAudioSink* SdlAudioSink::Process(std::string* error) {
  static std::mutex mutex;
  static SdlAudioSink* sink = nullptr;  // lives until the process ends
  std::lock_guard lock(mutex);
  if (sink) return sink;
  auto candidate = std::unique_ptr<SdlAudioSink>(new SdlAudioSink());
  {
    std::lock_guard deviceLock(candidate->mutex_);
    if (!candidate->OpenLocked(Purpose::Check, error)) return nullptr;
    // Known to work: closed until there is something to play.
    candidate->CloseLocked();
  }
  sink = candidate.release();
  return sink;
}

bool SdlAudioSink::DeviceOpen() const { return open_; }

bool SdlAudioSink::OpenLocked(Purpose purpose, std::string* error) {
  if (device_ != 0) return true;
  std::shared_ptr<const sdlapi::Functions> sdl = sdlapi::Acquire(error);
  if (!sdl) return false;
  // The audio subsystem brings up SDL's events, which would turn SIGINT and SIGTERM
  // into quit events nobody reads: the program could then not be ended by a signal.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = sdl->SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudioSink::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = sdl->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // A device that worked at start and is gone now: SDL's silent driver keeps the
  // time, so that speech still reaches its end and every mark.
  if (device == 0 && purpose == Purpose::Sound && sdl->SDL_AudioInit("dummy") == 0)
    device = sdl->SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    if (error) *error = sdl->SDL_GetError();
    sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = device;
  sdl_ = std::move(sdl);
  // A device opened to check it is closed again before it has played anything.
  if (purpose == Purpose::Sound) sdl_->SDL_PauseAudioDevice(device_, 0);
  open_ = true;
  return true;
}

void SdlAudioSink::CloseLocked() {
  if (device_ == 0) return;
  sdl_->SDL_CloseAudioDevice(device_);
  sdl_->SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  open_ = false;
  sdl_.reset();  // the last lease unloads SDL2
}

void SdlAudioSink::Callback(void* self, std::uint8_t* stream, int len) {
  auto* sink = static_cast<SdlAudioSink*>(self);
  // The device was opened with exactly our format, so the buffer holds int16 frames.
  const std::size_t frames = static_cast<std::size_t>(len) / sizeof(std::int16_t);
  std::int16_t buffer[4096];
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t n = std::min(frames - done, std::size(buffer));
    sink->mixer_.Render(buffer, n);
    std::memcpy(stream + done * sizeof(std::int16_t), buffer, n * sizeof(std::int16_t));
    done += n;
  }
}

std::shared_ptr<const Samples> LoadWaveFile(const QString& path) {
  const std::shared_ptr<const sdlapi::Functions> sdl = sdlapi::Acquire();
  if (!sdl) return nullptr;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return nullptr;
  SDL_RWops* rw = sdl->SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_AudioSpec wave{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!sdl->SDL_LoadWAV_RW(rw, 1, &wave, &data, &length)) return nullptr;

  SDL_AudioCVT cvt{};
  const int built = sdl->SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, 1, kSampleRate);
  if (built < 0) {
    sdl->SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), data, length);
  sdl->SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (built > 0 && sdl->SDL_ConvertAudio(&cvt) != 0) return nullptr;
  const std::size_t outBytes = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : length;
  auto samples = std::make_shared<Samples>(outBytes / sizeof(std::int16_t));
  std::memcpy(samples->data(), work.data(), samples->size() * sizeof(std::int16_t));
  return samples;
}

}  // namespace sound
