#pragma once
// chmlib, opened on first use: the functions the help file reader calls, in one table.

#include <chm_lib.h>

#include <memory>
#include <string>

#include "platform/libs/dynamiclibrary.h"

namespace chmapi {

inline constexpr char kLibrary[] = "libchm.so.1";

#define VANTOLO_CHM_FUNCTIONS(X) \
  X(chm_open)                    \
  X(chm_close)                   \
  X(chm_resolve_object)          \
  X(chm_retrieve_object)         \
  X(chm_enumerate)

struct Functions {
  VANTOLO_CHM_FUNCTIONS(VANTOLO_DECLARE_FUNCTION)
};

// Opens `library` and looks up every function of the table; null, with the
// reason in *error, when the library or one of the functions is missing.
std::unique_ptr<const Functions> Load(const std::string& library, std::string* error);

// The process's table, loaded on the first call from any thread; null, with the
// reason in *error, when chmlib cannot be loaded.
const Functions* Process(std::string* error = nullptr);

// Has Process load `library` instead of kLibrary; only before its first call.
void UseLibrary(std::string library);

}  // namespace chmapi
