// Without the flite library its voices are still listed (their files are there), and
// a sentence spoken with one is silent but reaches every mark, so that reading goes
// on; espeak-ng speaks as ever (its own process: flite must never have been loaded).
#include <gtest/gtest.h>

#include "platform/speechengine/fliteapi.h"
#include "platform/speechengine/speechengine.h"
#include "platform/speechengine/speechtestkit.h"

namespace {

constexpr char kMissing[] = "libflite-missing.so.1";

TEST(NoFliteLibrary, AFliteVoiceIsSilentButReachesEveryMark) {
  speechengine::fliteapi::UseLibrary(kMissing);
  std::string error;
  EXPECT_EQ(speechengine::fliteapi::Voice("rms", &error), nullptr);
  EXPECT_NE(error.find(kMissing), std::string::npos) << error;

  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  ASSERT_NE(engine, nullptr) << error;
  const speechengine::VoiceMode* peter = nullptr;
  const speechengine::VoiceMode* eric = nullptr;
  for (const speechengine::VoiceMode& m : engine->Modes()) {
    if (m.name == QStringLiteral("Peter")) peter = &m;
    if (m.name == QStringLiteral("Eric")) eric = &m;
  }
  ASSERT_NE(peter, nullptr);
  ASSERT_NE(eric, nullptr);
  const QString text = QStringLiteral("\\Pau=100\\\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\");
  for (const auto* mode : {peter, eric}) {
    SCOPED_TRACE(mode->name.toStdString());
    testkit::VirtualPlayer player(*engine);
    engine->Speak(*mode, text);
    ASSERT_TRUE(player.PlayToEnd());
    EXPECT_EQ(player.MarkValues(), (std::vector<int>{0, 1, 2, 3, 4, 10000}));
    const int peak = testkit::PeakIn(player.Pcm(), 0, player.Pcm().size());
    if (mode == peter) {
      EXPECT_EQ(peak, 0);
    } else {
      EXPECT_GT(peak, 500);
    }
  }
}

}  // namespace
