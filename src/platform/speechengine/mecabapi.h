#pragma once
// MeCab, opened on first use: the C functions the Japanese reader calls, in one table.

#include <mecab.h>

#include <memory>
#include <string>

#include "platform/libs/dynamiclibrary.h"

namespace speechengine::mecabapi {

inline constexpr char kLibrary[] = "libmecab.so.2";

#define VANTOLO_MECAB_FUNCTIONS(X) \
  X(mecab_new2)                    \
  X(mecab_sparse_tonode2)          \
  X(mecab_destroy)

struct Functions {
  VANTOLO_MECAB_FUNCTIONS(VANTOLO_DECLARE_FUNCTION)
};

// Opens `library` and looks up every function of the table; null, with the
// reason in *error, when the library or one of the functions is missing.
std::unique_ptr<const Functions> Load(const std::string& library, std::string* error);

// The process's table, loaded on the first call from any thread; null, with the
// reason in *error, when MeCab cannot be loaded.
const Functions* Process(std::string* error = nullptr);

// Has Process load `library` instead of kLibrary; only before its first call.
void UseLibrary(std::string library);

}  // namespace speechengine::mecabapi
