// The program links none of the run-time libraries; the preload loads the sound one on
// its thread, and its loader then hands out the table. espeak-ng and MeCab are left to
// the speech engine's first sentence.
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
  const char* preloaded[] = {sound::sdlapi::kLibrary};
  const char* later[] = {speechengine::espeakapi::kLibrary, speechengine::mecabapi::kLibrary};
  for (const char* library : preloaded) EXPECT_FALSE(Loaded(library)) << library << " is linked";
  for (const char* library : later) EXPECT_FALSE(Loaded(library)) << library << " is linked";
  EXPECT_FALSE(Loaded(chmapi::kLibrary)) << "chmlib is linked";
  EXPECT_FALSE(Loaded("libpulse.so.0")) << "the sound server's library is linked";

  platformlibs::WaitForPreload();  // none started: returns at once
  platformlibs::PreloadInBackground();
  platformlibs::PreloadInBackground();  // once per process
  platformlibs::WaitForPreload();
  for (const char* library : preloaded) EXPECT_TRUE(Loaded(library)) << library << " not preloaded";
  EXPECT_FALSE(Loaded(chmapi::kLibrary)) << "help waits for its first use";
  for (const char* library : later) EXPECT_FALSE(Loaded(library)) << library << " waits for the first sentence";

  std::string error;
  const sound::sdlapi::Functions* sdl = sound::sdlapi::Process(&error);
  ASSERT_NE(sdl, nullptr) << error;
  EXPECT_EQ(sound::sdlapi::Process(), sdl);
  ASSERT_NE(speechengine::espeakapi::Process(&error), nullptr) << error;
  ASSERT_NE(speechengine::mecabapi::Process(&error), nullptr) << error;
  for (const char* library : later) EXPECT_TRUE(Loaded(library)) << library;
}

}  // namespace
