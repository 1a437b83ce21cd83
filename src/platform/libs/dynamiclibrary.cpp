/*
 * Wraps the dynamic loader's calls so that a failure comes back as a null or empty result, for
 * opening and lookup with a reason as text. The loader keeps one pending message, so those two
 * calls clear it first and fetch it right after failing. LibraryFolder asks the loader for its
 * search directories and tests each for a readable file.
 */
#include "platform/libs/dynamiclibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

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

bool LibraryOnSearchPath(const std::string& soname) { return !LibraryFolder(soname).empty(); }

std::string LibraryFolder(const std::string& soname) {
  // A null name gives a handle to the program itself, whose search path is wanted.
  void* self = dlopen(nullptr, RTLD_NOW);
  if (!self) return {};
  Dl_serinfo size{};
  std::string found;
  if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    // The first dlinfo call told the size, the second fills the buffer. Units of max_align_t keep
    // it aligned, and the + 1 covers the remainder: 100 bytes in units of 32 give 3 + 1 = 4. The
    // header copied in next carries the size that the second call needs.
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned i = 0; i < info->dls_cnt && found.empty(); ++i) {
        const std::string folder = info->dls_serpath[i].dls_name;
        if (access((folder + "/" + soname).c_str(), R_OK) == 0) found = folder;
      }
    }
  }
  dlclose(self);
  return found;
}

void* FindSymbol(void* library, const char* symbol, std::string* error) {
  dlerror();
  void* address = dlsym(library, symbol);
  // A symbol whose address is null also counts as missing; the loader then has no message and the
  // fallback text is used.
  if (!address && error) *error = LastError(std::string("undefined symbol: ") + symbol);
  return address;
}

}  // namespace platformlibs
