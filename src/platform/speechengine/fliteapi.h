#pragma once
// flite, opened on first use: the functions the speech engine calls, in one table,
// and its voices, each a library of its own, opened when first spoken with.

extern "C" {
#include <flite/cst_cg.h>
#include <flite/flite.h>
}

#include <memory>
#include <string>

#include "platform/libs/dynamiclibrary.h"

namespace speechengine::fliteapi {

inline constexpr char kLibrary[] = "libflite.so.1";

#define VANTOLO_FLITE_FUNCTIONS(X) \
  X(flite_init)                    \
  X(flite_synth_text)              \
  X(delete_utterance)              \
  X(utt_wave)                      \
  X(utt_relation)                  \
  X(relation_head)                 \
  X(item_next)                     \
  X(item_daughter)                 \
  X(item_feat_present)             \
  X(item_feat_int)                 \
  X(ffeature_float)                \
  X(feat_set_float)                \
  X(feat_float)                    \
  X(feat_remove)                   \
  X(feat_set)                      \
  X(feat_present)                  \
  X(feat_val)                      \
  X(val_cg_db)                     \
  X(cg_db_val)                     \
  X(new_audio_streaming_info)      \
  X(audio_streaming_info_val)

struct Functions {
  VANTOLO_FLITE_FUNCTIONS(VANTOLO_DECLARE_FUNCTION)
};

// Opens `library` and looks up every function of the table; null, with the
// reason in *error, when the library or one of the functions is missing.
std::unique_ptr<const Functions> Load(const std::string& library, std::string* error);

// The process's table, loaded on the first call from any thread; null, with the reason in *error, when flite cannot be loaded.
const Functions* Process(std::string* error = nullptr);

// Has Process load `library` instead of kLibrary; only before its first call.
void UseLibrary(std::string library);

// The soname of a voice's library ("rms": "libflite_cmu_us_rms.so.1").
std::string VoiceLibrary(const std::string& voice);

// Whether the voice's library is in the loader's search path; nothing is opened.
bool VoiceInstalled(const std::string& voice);

// The voice, opened and registered on its first call (flite is initialised before
// the first); null,
// with the reason in *error, when flite or the voice cannot be loaded.
cst_voice* Voice(const std::string& voice, std::string* error = nullptr);

}  // namespace speechengine::fliteapi
