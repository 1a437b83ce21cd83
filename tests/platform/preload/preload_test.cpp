// The program links none of the run-time libraries; the preload loads the speech and
// sound ones on its thread, and their loaders then hand out the tables. MeCab is left
// to the first Japanese reading.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/help/chmapi.h"
#include "platform/preload/preload.h"
#include "platform/sound/sdlapi.h"
#include "platform/speechengine/espeakapi.h"
#include "platform/speechengine/mecabapi.h"

namespace {

bool Loaded(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(Preload, LoadsTheSpeechLibrariesThatNothingLinked) {
  const char* preloaded[] = {sound::sdlapi::kLibrary, speechengine::espeakapi::kLibrary};
  for (const char* library : preloaded) EXPECT_FALSE(Loaded(library)) << library << " is linked";
  EXPECT_FALSE(Loaded(speechengine::mecabapi::kLibrary)) << "MeCab is linked";
  EXPECT_FALSE(Loaded(chmapi::kLibrary)) << "chmlib is linked";
  EXPECT_FALSE(Loaded("libpulse.so.0")) << "the sound server's library is linked";

  platformlibs::WaitForPreload();  // none started: returns at once
  platformlibs::PreloadInBackground();
  platformlibs::PreloadInBackground();  // once per process
  platformlibs::WaitForPreload();
  for (const char* library : preloaded) EXPECT_TRUE(Loaded(library)) << library << " not preloaded";
  EXPECT_FALSE(Loaded(chmapi::kLibrary)) << "help waits for its first use";
  EXPECT_FALSE(Loaded(speechengine::mecabapi::kLibrary)) << "MeCab waits for the first Japanese reading";

  std::string error;
  const sound::sdlapi::Functions* sdl = sound::sdlapi::Process(&error);
  ASSERT_NE(sdl, nullptr) << error;
  EXPECT_EQ(sound::sdlapi::Process(), sdl);
  ASSERT_NE(speechengine::espeakapi::Process(&error), nullptr) << error;
  ASSERT_NE(speechengine::mecabapi::Process(&error), nullptr) << error;
  EXPECT_TRUE(Loaded(speechengine::mecabapi::kLibrary));
}

}  // namespace
