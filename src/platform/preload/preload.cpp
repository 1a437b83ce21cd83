#include "platform/preload/preload.h"

#include <mutex>
#include <system_error>
#include <thread>

#include "platform/sound/sdlapi.h"

namespace platformlibs {

namespace {

struct Preload {
  std::mutex mutex;
  bool started = false;
  std::thread thread;
  // An exit during the preload waits for it rather than unloading beside it.
  ~Preload() {
    if (thread.joinable()) thread.join();
  }
};

Preload& ThePreload() {
  static Preload preload;
  return preload;
}

}  // namespace

void PreloadInBackground() {
  Preload& preload = ThePreload();
  std::lock_guard lock(preload.mutex);
  if (preload.started) return;
  preload.started = true;
  try {
    preload.thread = std::thread([] {
      // The sound output opens right after the first paint. espeak-ng and MeCab are
      // not among them: the speech engine loads them before the first sentence
      // that needs them.
      sound::sdlapi::Process();
    });
  } catch (const std::system_error&) {
    // No thread: each library is loaded by its first user instead.
  }
}

void WaitForPreload() {
  Preload& preload = ThePreload();
  std::lock_guard lock(preload.mutex);
  if (preload.thread.joinable()) preload.thread.join();
}

}  // namespace platformlibs
