#include "platform/sound/sdlapi.h"

namespace sound::sdlapi {

std::unique_ptr<const Functions> Load(const std::string& name, std::string* error) {
  void* library = ::platformlibs::OpenLibrary(name, error);
  if (!library) return nullptr;
  auto functions = std::make_unique<Functions>();
  VANTOLO_SDL_FUNCTIONS(VANTOLO_BIND_FUNCTION)
  functions->library = library;
  return functions;
}

namespace {

// By the last lease: no device is open and no resampler left (their owners hold
// leases), so nothing of SDL2 runs any more.
void Close(std::unique_ptr<const Functions> sdl) {
  sdl->SDL_Quit();
  ::platformlibs::CloseLibrary(sdl->library);
}

::platformlibs::TLeasedLibrary<Functions>& Library() {
  static auto* library = new ::platformlibs::TLeasedLibrary<Functions>(kLibrary, &Load, &Close);
  return *library;
}

}  // namespace

std::shared_ptr<const Functions> Acquire(std::string* error) { return Library().Acquire(error); }

bool Loaded() { return Library().Loaded(); }

void UseLibrary(std::string library) { Library().UseLibrary(std::move(library)); }

}  // namespace sound::sdlapi
