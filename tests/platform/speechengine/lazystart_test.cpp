// The engine tells at once whether it can speak and which voices it has, but starts
// its worker and loads espeak-ng only with the first request (its own process:
// nothing may have started the engine or loaded espeak-ng before).
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>

#include "platform/speechengine/speechengine.h"
#include "platform/speechengine/speechtestkit.h"

namespace {

bool Loaded(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

int Threads() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

TEST(LazyEngine, NoWorkerBeforeTheFirstSentenceNoEspeakBeforeItsFirstWhichIsStillSpoken) {
  const int before = Threads();
  std::string error;
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  ASSERT_NE(engine, nullptr) << error;
  const speechengine::VoiceMode* eric = nullptr;
  const speechengine::VoiceMode* peter = nullptr;
  for (const speechengine::VoiceMode& m : engine->Modes()) {
    if (m.name == QStringLiteral("Eric")) eric = &m;
    if (m.name == QStringLiteral("Peter")) peter = &m;
  }
  ASSERT_NE(eric, nullptr) << "the voices are known at start";
  ASSERT_NE(peter, nullptr);
  EXPECT_EQ(Threads(), before) << "the engine started a thread before its first request";
  EXPECT_FALSE(Loaded("libespeak-ng.so.1")) << "espeak-ng was loaded before its first sentence";

  testkit::VirtualPlayer player(*engine);
  EXPECT_EQ(Threads(), before) << "stopping and attaching the output start nothing";
  // flite's voice needs no espeak-ng.
  engine->Speak(*peter, QStringLiteral("\\Mrk=0\\Hello.\\Mrk=10000\\"));
  ASSERT_TRUE(player.PlayToEnd());
  EXPECT_GT(Threads(), before);
  EXPECT_FALSE(Loaded("libespeak-ng.so.1")) << "an English sentence of flite loaded espeak-ng";
  engine->Speak(*eric, QStringLiteral("\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a pen.\\Mrk=10000\\"));
  ASSERT_TRUE(player.PlayToEnd());
  EXPECT_TRUE(Loaded("libespeak-ng.so.1"));
  EXPECT_EQ(player.MarkValues(), (std::vector<int>{0, 10000, 0, 1, 2, 10000}));
  EXPECT_GT(testkit::PeakIn(player.Pcm(), 0, player.Pcm().size()), 500) << "the first sentence is heard";
  EXPECT_FALSE(engine->Phonemes(*eric, QStringLiteral("pen")).isEmpty());
}

}  // namespace
