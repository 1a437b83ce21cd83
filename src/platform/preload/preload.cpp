#include "platform/preload/preload.h"

#include <mutex>
#include <system_error>
#include <thread>

#include "platform/sound/sdlapi.h"
#include "platform/speechengine/espeakapi.h"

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
      // In the order the main window asks for them. MeCab is not among them: it is
      // loaded when Japanese is first read, and nothing at start needs it.
      speechengine::espeakapi::Process();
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
