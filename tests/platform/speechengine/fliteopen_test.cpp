// flite and a voice of it are opened when English is first spoken with that voice,
// not when the engine starts nor for Japanese or espeak-ng's English (its own
// process: the engine is one per process).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/speechengine/speechengine.h"
#include "platform/speechengine/speechtestkit.h"

namespace {

bool Loaded(const char* soname) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

const speechengine::VoiceMode& Mode(speechengine::SpeechEngine& engine, const char* name) {
  for (const speechengine::VoiceMode& m : engine.Modes()) {
    if (m.name == QLatin1String(name)) return m;
  }
  ADD_FAILURE() << "no mode " << name;
  std::abort();
}

std::vector<int> Speak(speechengine::SpeechEngine& engine, const char* mode, const QString& text) {
  testkit::VirtualPlayer player(engine);
  engine.Speak(Mode(engine, mode), text);
  EXPECT_TRUE(player.PlayToEnd());
  return player.MarkValues();
}

TEST(FliteOpenTest, OpenedAtTheFirstEnglishSentenceOfAFliteVoiceOnly) {
  std::string error;
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  ASSERT_NE(engine, nullptr) << error;
  EXPECT_FALSE(Loaded("libflite.so.1")) << "flite was opened at start";

  const QString english = QStringLiteral("\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\");
  EXPECT_EQ(Speak(*engine, "Naoko", QStringLiteral("\\Mrk=0\\ペン\\Mrk=2\\")), (std::vector<int>{0, 2}));
  EXPECT_EQ(Speak(*engine, "Eric", english), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(Loaded("libflite.so.1")) << "Japanese and espeak-ng's English need no flite";

  EXPECT_EQ(Speak(*engine, "Peter", english), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(Loaded("libflite.so.1"));
  EXPECT_TRUE(Loaded("libflite_cmu_us_rms.so.1"));
  EXPECT_FALSE(Loaded("libflite_cmu_us_slt.so.1")) << "only the voice spoken with is opened";
  EXPECT_EQ(Speak(*engine, "Peter", english), (std::vector<int>{0, 1, 2, 3, 4})) << "and kept for the next";
}

}  // namespace
