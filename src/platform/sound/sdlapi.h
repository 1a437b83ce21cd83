#pragma once
// SDL2, opened while it is in use: the functions the sound output and the speech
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
  X(SDL_Quit)                    \
  X(SDL_GetError)                \
  X(SDL_AudioInit)               \
  X(SDL_OpenAudioDevice)         \
  X(SDL_PauseAudioDevice)        \
  X(SDL_CloseAudioDevice)        \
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
  void* library = nullptr;  // what Load opened
};

// Opens `library` and looks up every function of the table; null, with the
// reason in *error, when the library or one of the functions is missing.
std::unique_ptr<const Functions> Load(const std::string& library, std::string* error);

// The process's table for as long as the lease lives: loaded by an Acquire while no
// lease is held (from any thread), shut down (SDL_Quit) and closed with the last
// lease. Null, with the reason in *error, when SDL2 cannot be loaded; a failed load
// is not tried again.
std::shared_ptr<const Functions> Acquire(std::string* error = nullptr);
// Whether a lease holds SDL2 loaded now.
bool Loaded();

// Has Acquire load `library` instead of kLibrary, from its next load on.
void UseLibrary(std::string library);

}  // namespace sound::sdlapi
