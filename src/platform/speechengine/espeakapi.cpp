#include "platform/speechengine/espeakapi.h"

namespace speechengine::espeakapi {

namespace {

platformlibs::TProcessLibrary<Functions>& Library() {
  // Never destroyed: the speech worker synthesises until the process ends.
  static auto* library = new platformlibs::TProcessLibrary<Functions>(kLibrary, &Load);
  return *library;
}

}  // namespace

std::unique_ptr<const Functions> Load(const std::string& name, std::string* error) {
  void* library = platformlibs::OpenLibrary(name, error);
  if (!library) return nullptr;
  auto functions = std::make_unique<Functions>();
  VANTOLO_ESPEAK_FUNCTIONS(VANTOLO_BIND_FUNCTION)
  return functions;
}

const Functions* Process(std::string* error) { return Library().Get(error); }

void UseLibrary(std::string library) { Library().UseLibrary(std::move(library)); }

}  // namespace speechengine::espeakapi
