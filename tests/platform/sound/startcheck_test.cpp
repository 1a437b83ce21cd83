// The check at start that a sound device opens, in a process of its own: the program
// links none of the run-time libraries, and the check leaves none of them loaded —
// SDL2 waits for the first sound, espeak-ng and MeCab for the first sentence.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/help/chmapi.h"
#include "platform/sound/sdlapi.h"
#include "platform/sound/sdlaudio.h"
#include "platform/speechengine/espeakapi.h"
#include "platform/speechengine/mecabapi.h"

namespace {

bool Loaded(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(StartCheck, TellsTheSoundOutputWorksAndLeavesNothingLoadedForLater) {
  const char* later[] = {sound::sdlapi::kLibrary, speechengine::espeakapi::kLibrary, speechengine::mecabapi::kLibrary,
                         chmapi::kLibrary};
  for (const char* library : later) EXPECT_FALSE(Loaded(library)) << library << " is linked";
  EXPECT_FALSE(Loaded("libpulse.so.0")) << "the sound server's library is linked";

  std::string error;
  sound::SdlAudioSink* sink = sound::SdlAudioSink::Process(&error);
  ASSERT_NE(sink, nullptr) << error;
  EXPECT_FALSE(sink->DeviceOpen());
  for (const char* library : later) EXPECT_FALSE(Loaded(library)) << library << " waits for its first use";
  // The result is kept: asking again opens nothing.
  EXPECT_EQ(sound::SdlAudioSink::Process(), sink);
  EXPECT_FALSE(Loaded(sound::sdlapi::kLibrary));

  ASSERT_NE(speechengine::espeakapi::Process(&error), nullptr) << error;
  ASSERT_NE(speechengine::mecabapi::Process(&error), nullptr) << error;
  for (const char* library : {speechengine::espeakapi::kLibrary, speechengine::mecabapi::kLibrary})
    EXPECT_TRUE(Loaded(library)) << library;
}

}  // namespace
