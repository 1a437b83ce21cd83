#pragma once
// SDL2, opened on first use: the functions the sound output and the speech
// engine's resampler call, in one table.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/libs/dynamiclibrary.h"

namespace sound::sdlapi {

inline constexpr char kLibrary[] = "libSDL2-2.0.so.0";

#define VANTOLO_SDL_FUNCTIONS(X) \
  X(SDL_SetHint)                 \
  X(SDL_InitSubSystem)           \
  X(SDL_QuitSubSystem)           \
  X(SDL_GetError)                \
  X(SDL_OpenAudioDevice)         \
  X(SDL_PauseAudioDevice)        \
  X(SDL_RWFromConstMem)          \
  X(SDL_LoadWAV_RW)              \
  X(SDL_FreeWAV)                 \
  X(SDL_BuildAudioCVT)           \
  X(SDL_ConvertAudio)            \
  X(SDL_NewAudioStream)          \
  X(SDL_AudioStreamPut)          \
  X(SDL_AudioStreamGet)          \
  X(SDL_AudioStreamAvailable)    \
  X(SDL_AudioStreamFlush)        \
  X(SDL_FreeAudioStream)

struct Functions {
  VANTOLO_SDL_FUNCTIONS(VANTOLO_DECLARE_FUNCTION)
};

// Opens `library` and looks up every function of the table; null, with the
// reason in *error, when the library or one of the functions is missing.
std::unique_ptr<const Functions> Load(const std::string& library, std::string* error);

// The process's table, loaded on the first call from any thread; null, with the
// reason in *error, when SDL2 cannot be loaded.
const Functions* Process(std::string* error = nullptr);

// Has Process load `library` instead of kLibrary; only before its first call.
void UseLibrary(std::string library);

}  // namespace sound::sdlapi
