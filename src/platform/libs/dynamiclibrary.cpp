#include "platform/libs/dynamiclibrary.h"

#include <dlfcn.h>

namespace platformlibs {

namespace {

std::string LastError(const std::string& fallback) {
  const char* why = dlerror();
  return why ? std::string(why) : fallback;
}

}  // namespace

void* OpenLibrary(const std::string& name, std::string* error) {
  dlerror();
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library && error) *error = LastError(name + ": cannot be opened");
  return library;
}

void CloseLibrary(void* library) {
  if (library) dlclose(library);
}

void* FindSymbol(void* library, const char* symbol, std::string* error) {
  dlerror();
  void* address = dlsym(library, symbol);
  if (!address && error) *error = LastError(std::string("undefined symbol: ") + symbol);
  return address;
}

}  // namespace platformlibs
