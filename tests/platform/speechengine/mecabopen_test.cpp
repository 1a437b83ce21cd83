// MeCab is opened by the engine when Japanese is first read, not when the engine
// starts (its own process: the engine is one per process).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/speechengine/speechengine.h"

namespace {

bool MecabLoaded() {
  void* handle = dlopen("libmecab.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(MecabOpenTest, OpenedAtTheFirstJapaneseReadingOnly) {
  std::string error;
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  ASSERT_NE(engine, nullptr) << error;
  EXPECT_LT(engine->MecabOpenMs(), 0) << "MeCab was opened at start";
  const speechengine::VoiceMode* english = nullptr;
  const speechengine::VoiceMode* japanese = nullptr;
  for (const speechengine::VoiceMode& m : engine->Modes()) {
    if (m.name == QStringLiteral("Eric")) english = &m;
    if (m.name == QStringLiteral("Naoko")) japanese = &m;
  }
  ASSERT_NE(english, nullptr);
  ASSERT_NE(japanese, nullptr);
  EXPECT_FALSE(engine->Phonemes(*english, QStringLiteral("This is a pen.")).isEmpty());
  EXPECT_LT(engine->MecabOpenMs(), 0) << "English needs no MeCab";
  EXPECT_FALSE(engine->Phonemes(*japanese, QStringLiteral("東京に行きます。")).isEmpty());
  EXPECT_GE(engine->MecabOpenMs(), 0);
  EXPECT_TRUE(MecabLoaded());
}

}  // namespace
