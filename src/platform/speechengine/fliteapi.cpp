/*
 * Gives the program flite's function table and its voices by short name. Voice gets the table from
 * Process, opens the library that VoiceLibrary names and calls its register function. The outcome
 * is kept in a map, so this work is done once for a name.
 */
#include "platform/speechengine/fliteapi.h"

#include <map>
#include <mutex>

namespace speechengine::fliteapi {

// Kept for the whole process, like the voices that point into it.
VANTOLO_DEFINE_PROCESS_LIBRARY(VANTOLO_FLITE_FUNCTIONS)

std::string VoiceLibrary(const std::string& voice) { return "libflite_cmu_us_" + voice + ".so.1"; }

bool VoiceInstalled(const std::string& voice) { return platformlibs::LibraryOnSearchPath(VoiceLibrary(voice)); }

cst_voice* Voice(const std::string& voice, std::string* error) {
  struct Opened {
    cst_voice* voice = nullptr;
    std::string failure;
  };
  static std::mutex mutex;
  static auto* voices = new std::map<std::string, Opened>();  // never closed, like flite
  std::lock_guard lock(mutex);
  auto found = voices->find(voice);
  // A failure is entered as well, so a later call for that voice returns null with the same reason
  // and does not try the library again.
  if (found == voices->end()) {
    Opened opened;
    // Shared by the voices and guarded by the mutex above, so flite_init runs once, before the
    // first voice registers.
    static bool initialised = false;
    if (const Functions* flite = Process(&opened.failure)) {
      if (!initialised) flite->flite_init();
      initialised = true;
      // The voice library needs flite's own: it binds to the copy already open.
      if (void* library = platformlibs::OpenLibrary(VoiceLibrary(voice), &opened.failure)) {
        cst_voice* (*registerVoice)(const char*) = nullptr;
        if (platformlibs::BindFunction(library, ("register_cmu_us_" + voice).c_str(), registerVoice, &opened.failure)) {
          opened.voice = registerVoice(nullptr);
          if (!opened.voice) opened.failure = VoiceLibrary(voice) + ": the voice does not register";
        } else {
          platformlibs::CloseLibrary(library);
        }
      }
    }
    found = voices->emplace(voice, std::move(opened)).first;
  }
  if (!found->second.voice && error) *error = found->second.failure;
  return found->second.voice;
}

}  // namespace speechengine::fliteapi
