#pragma once
// espeak-ng, opened on first use: the functions the speech engine calls, in one table.

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <memory>
#include <string>

#include "platform/libs/dynamiclibrary.h"

namespace speechengine::espeakapi {

inline constexpr char kLibrary[] = "libespeak-ng.so.1";

#define VANTOLO_ESPEAK_FUNCTIONS(X)    \
  X(espeak_ng_InitializePath)          \
  X(espeak_ng_Initialize)              \
  X(espeak_ng_InitializeOutput)        \
  X(espeak_ng_GetSampleRate)           \
  X(espeak_ng_ClearErrorContext)       \
  X(espeak_ng_GetStatusCodeMessage)    \
  X(espeak_ng_PrintStatusCodeMessage)  \
  X(espeak_SetSynthCallback)           \
  X(espeak_ListVoices)                 \
  X(espeak_SetVoiceByName)             \
  X(espeak_SetParameter)               \
  X(espeak_Synth)                      \
  X(espeak_TextToPhonemes)

struct Functions {
  VANTOLO_ESPEAK_FUNCTIONS(VANTOLO_DECLARE_FUNCTION)
};

// Opens `library` and looks up every function of the table; null, with the
// reason in *error, when the library or one of the functions is missing.
std::unique_ptr<const Functions> Load(const std::string& library, std::string* error);

// The process's table, loaded on the first call from any thread; null, with the
// reason in *error, when espeak-ng cannot be loaded.
const Functions* Process(std::string* error = nullptr);

// Has Process load `library` instead of kLibrary; only before its first call.
void UseLibrary(std::string library);
// The library Process loads: kLibrary, or the one UseLibrary named.
std::string LibraryName();

}  // namespace speechengine::espeakapi
