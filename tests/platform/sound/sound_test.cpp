// The mixer, the wave player and the shipped cue files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sound/audiomixer.h"
#include "platform/sound/sdlapi.h"
#include "platform/sound/sdlaudio.h"
#include "platform/sound/sdlwaveplayer.h"
#include "platform/speechengine/speechstream.h"
#include "platform/speechengine/speechtestkit.h"

namespace {

using sound::AudioMixer;
using sound::ManualAudioSink;
using sound::Samples;

std::shared_ptr<const Samples> Constant(std::int16_t value, std::size_t n) {
  return std::make_shared<const Samples>(n, value);
}

// A speech voice that plays a constant.
class ConstantSpeech : public sound::ISpeechSource {
 public:
  // The value is 32 bits wide like the mixing buffer, so voices can be added up before the sum is
  // clipped to 16 bits.
  explicit ConstantSpeech(std::int32_t value) : value_(value) {}
  std::size_t Render(std::int32_t* out, std::size_t frames, std::uint64_t outputFrame) override {
    lastOutputFrame = outputFrame;
    // Adds to the buffer and does not overwrite it, because a source shares the buffer with
    // whatever else is mixed.
    for (std::size_t i = 0; i < frames; ++i) out[i] += value_;
    return frames;
  }
  // Records the output position given to the latest Render call, so a test can check the mixer's
  // frame count.
  std::uint64_t lastOutputFrame = 0;

 private:
  std::int32_t value_;
};

TEST(AudioMixer, ANewCueReplacesThePlayingOne) {
  ManualAudioSink sink;
  sink.Mixer().PlayCue(Constant(100, 1000));
  // Only 10 of the 1000 frames are taken, so the first cue is still playing when the second one
  // comes.
  EXPECT_EQ(sink.Pull(10), Samples(10, 100));
  sink.Mixer().PlayCue(Constant(-7, 20));
  EXPECT_EQ(sink.Pull(30), [] {
    Samples s(20, -7);
    s.resize(30, 0);
    return s;
  }()) << "the first cue does not come back after the second ends";
  EXPECT_FALSE(sink.Mixer().CuePlaying());
}

TEST(AudioMixer, MixesSpeechAndCueWithClipping) {
  ManualAudioSink sink;
  ConstantSpeech speech(30000);
  sink.Mixer().SetSpeechSource(&speech);
  sink.Mixer().PlayCue(Constant(10000, 4));
  const Samples out = sink.Pull(6);
  // 30000 + 10000 is 40000, which is clipped to 32767 for the four frames of the cue. After that
  // the speech stands alone at 30000.
  EXPECT_EQ(out, (Samples{32767, 32767, 32767, 32767, 30000, 30000}));
  EXPECT_EQ(speech.lastOutputFrame, 0u);
  sink.Pull(5);
  // The second pull starts where the first ended, at frame 6, and its 5 frames bring the total to
  // 11.
  EXPECT_EQ(speech.lastOutputFrame, 6u);
  EXPECT_EQ(sink.Mixer().FramesRendered(), 11u);
}

TEST(AudioMixer, StoppingSpeechLeavesTheCue) {
  ManualAudioSink sink;
  speechengine::SpeechStream stream(nullptr);
  sink.Mixer().SetSpeechSource(&stream);
  const Samples voice(100, 50);
  stream.Append(voice.data(), voice.size(), stream.Epoch());
  sink.Mixer().PlayCue(Constant(1, 100));
  // Voice and cue add up: 50 + 1.
  EXPECT_EQ(sink.Pull(10), Samples(10, 51));
  stream.Stop();
  EXPECT_EQ(sink.Pull(10), Samples(10, 1));
  stream.SetPaused(true);
  // Only 20 of the cue's 100 frames have been pulled, so it must still be playing after the speech
  // was stopped and paused.
  EXPECT_TRUE(sink.Mixer().CuePlaying());
}

TEST(SpeechStream, PauseKeepsThePlaceAndStopDropsOldEpochs) {
  std::vector<speechengine::MarkEvent> marks;
  // The callback runs when the output reaches a mark, not when the mark is added.
  speechengine::SpeechStream stream([&](const speechengine::MarkEvent& e) { marks.push_back(e); });
  ManualAudioSink sink;
  sink.Mixer().SetSpeechSource(&stream);
  // Everything appended carries the epoch it was made for, which is how the stream later tells
  // stale sound from new.
  const auto epoch = stream.Epoch();
  const Samples a(10, 3), b(10, 4);
  ASSERT_TRUE(stream.Append(a.data(), a.size(), epoch));
  ASSERT_TRUE(stream.AddMark(1, epoch));
  ASSERT_TRUE(stream.Append(b.data(), b.size(), epoch));
  sink.Pull(5);
  stream.SetPaused(true);
  EXPECT_EQ(sink.Pull(20), Samples(20, 0));
  stream.SetPaused(false);
  const Samples rest = sink.Pull(6);
  // Five samples of a were left when the pause began, so they come first, followed by the first
  // sample of b. Pulling that sixth frame carries the output past the mark at position 10.
  EXPECT_EQ(rest, (Samples{3, 3, 3, 3, 3, 4}));
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].value, 1);
  EXPECT_EQ(marks[0].streamPos, 10u);
  EXPECT_EQ(marks[0].outputFrame, 30u) << "5 played, 20 paused, then 5 more before the mark";

  // Stop empties the buffer and starts a new epoch. A producer still working with the old one gets
  // false from Append and AddMark, so its late sound and marks are dropped.
  const auto newEpoch = stream.Stop();
  EXPECT_NE(newEpoch, epoch);
  EXPECT_FALSE(stream.Append(a.data(), a.size(), epoch));
  EXPECT_FALSE(stream.AddMark(2, epoch));
  EXPECT_EQ(stream.Buffered(), 0u);
  EXPECT_EQ(sink.Pull(5), Samples(5, 0));
  EXPECT_EQ(marks.size(), 1u);
}

// Runs each test inside an empty temporary folder, so cue files can be written and played by bare
// name. The current folder is process-wide and is put back in TearDown, before the temporary
// folder is deleted.
class WavePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void TearDown() override { QDir::setCurrent(old_); }
  static void Write(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir dir_;
  QString old_;
};

TEST_F(WavePlayerTest, PlaysFilesOfTheCurrentFolder) {
  Write("Touch.wav", testkit::WaveBytes(Samples(2205, 1200), 22050, 1));
  ManualAudioSink sink;
  sound::SdlWavePlayer player(&sink);
  EXPECT_TRUE(player.Exists("Touch.wav"));
  EXPECT_FALSE(player.Exists("Error.wav"));
  EXPECT_FALSE(player.Exists(""));
  player.Play("Touch.wav");
  // Pulls past the 2205 frames of the cue, so both its level and the silence after it can be
  // checked.
  const Samples out = sink.Pull(3000);
  EXPECT_EQ(testkit::PeakIn(out, 0, 2205), 1200);
  EXPECT_EQ(testkit::PeakIn(out, 2205, 3000), 0);
}

TEST_F(WavePlayerTest, MissingOrBrokenFilesAreSilentAndLeaveThePlayingCue) {
  Write("Next.wav", testkit::WaveBytes(Samples(1000, 900), 22050, 1));
  Write("Error.wav", "not a wave file");
  ManualAudioSink sink;
  sound::SdlWavePlayer player(&sink);
  player.Play("Next.wav");
  sink.Pull(100);
  player.Play("Error.wav");
  player.Play("Missing.wav");
  // The cue has 1000 frames and 100 were played before the two failed calls, so it must go on at
  // 900 without a gap.
  EXPECT_EQ(sink.Pull(100), Samples(100, 900));
  // A player without a sink can still answer whether a file exists.
  sound::SdlWavePlayer silent(nullptr);
  EXPECT_TRUE(silent.Exists("Next.wav"));
  silent.Play("Next.wav");  // no device: nothing happens
}

// The sound output is opened by the first cue, once, not when the player is made.
TEST_F(WavePlayerTest, TheOutputOpensAtTheFirstCueOnly) {
  Write("Touch.wav", testkit::WaveBytes(Samples(300, 800), 22050, 1));
  ManualAudioSink sink;
  int opened = 0;
  // The player is given a function that returns the output, so the test can count how often it is
  // asked.
  sound::SdlWavePlayer player([&]() -> sound::IAudioSink* {
    ++opened;
    return &sink;
  });
  EXPECT_TRUE(player.Exists("Touch.wav"));
  EXPECT_EQ(opened, 0);
  player.Play("Touch.wav");
  player.Play("Touch.wav");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(testkit::PeakIn(sink.Pull(400), 0, 300), 800);
  // An output that does not open is not asked for again at every key.
  int failed = 0;
  sound::SdlWavePlayer none([&]() -> sound::IAudioSink* {
    ++failed;
    return nullptr;
  });
  none.Play("Touch.wav");
  none.Play("Touch.wav");
  EXPECT_EQ(failed, 1);
}

TEST_F(WavePlayerTest, ACueFileChangedOnDiskIsHeardAsItNowIs) {
  Write("Touch.wav", testkit::WaveBytes(Samples(500, 700), 22050, 1));
  ManualAudioSink sink;
  sound::SdlWavePlayer player(&sink);
  player.Play("Touch.wav");
  // Pulling 600 frames uses up the 500 of the cue, so the next Play starts from silence.
  EXPECT_EQ(testkit::PeakIn(sink.Pull(600), 0, 500), 700);
  player.Play("Touch.wav");  // again, unchanged
  EXPECT_EQ(testkit::PeakIn(sink.Pull(600), 0, 500), 700);
  // Another cue under the same name, longer and louder.
  Write("Touch.wav", testkit::WaveBytes(Samples(900, 1500), 22050, 1));
  player.Play("Touch.wav");
  const Samples out = sink.Pull(1000);
  // A copy kept from the first Play would still peak at 700 here.
  EXPECT_EQ(testkit::PeakIn(out, 0, 900), 1500);
  // Removed: silence, and the cue that plays is left alone.
  QFile::remove(QStringLiteral("Touch.wav"));
  player.Play("Touch.wav");
  // The louder cue ended within the 1000 frames pulled above, so anything heard now could only
  // come from the removed file.
  EXPECT_EQ(testkit::PeakIn(sink.Pull(100), 0, 100), 0);
}

TEST_F(WavePlayerTest, ConvertsOtherFormatsToTheMixerFormat) {
  Samples stereo;
  // 4410 frames of two interleaved channels are 0.1 s at 44100 Hz. Halving the rate and merging
  // the channels should leave about 2205 samples.
  for (int i = 0; i < 4410; ++i) {
    stereo.push_back(1000);
    stereo.push_back(1000);
  }
  Write("Stereo.wav", testkit::WaveBytes(stereo, 44100, 2));
  const auto cue = sound::LoadWaveFile("Stereo.wav");
  ASSERT_NE(cue, nullptr);
  EXPECT_NEAR(static_cast<double>(cue->size()), 2205.0, 30.0) << "0.1 s at 22050 Hz";
  // Both ends are left out of the measured range, as resampling may disturb the level there.
  EXPECT_NEAR(testkit::PeakIn(*cue, 100, 2000), 1000, 50);
}

// The three cues shipped beside the program.
TEST(ShippedCues, AreShortSixteenBitWaveFiles) {
  for (const char* name : {"Touch.wav", "Error.wav", "Next.wav"}) {
    const QString path = QStringLiteral(VANTOLO_SOURCE_DIR "/data/") + QString::fromLatin1(name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    // A plain PCM wave file has a 44-byte header. Byte 20 is the low byte of the format tag, where
    // 1 means PCM, and byte 34 is the low byte of the bits per sample.
    const QByteArray head = f.read(44);
    ASSERT_EQ(head.size(), 44) << name;
    EXPECT_EQ(head.left(4), "RIFF");
    EXPECT_EQ(head.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(static_cast<int>(head[20]), 1) << name << ": PCM";
    EXPECT_EQ(static_cast<int>(head[34]), 16) << name << ": 16 bits";
    const auto cue = sound::LoadWaveFile(path);
    ASSERT_NE(cue, nullptr) << name;
    EXPECT_GT(cue->size(), 200u) << name;
    // At 22050 Hz the limit comes to 6615 samples.
    EXPECT_LT(cue->size(), static_cast<std::size_t>(sound::kSampleRate * 3 / 10)) << name << " is under 0.3 s";
    EXPECT_GT(testkit::PeakIn(*cue, 0, cue->size()), 2000) << name << " is audible";
  }
}

// Waits (up to 10 s) until the output has played `frames` more frames.
bool Plays(const sound::AudioMixer& mixer, std::uint64_t frames) {
  // The count is taken on entry, so frames played earlier do not help to reach the goal. The last
  // comparison tells success from running out of time.
  const std::uint64_t from = mixer.FramesRendered();
  for (int i = 0; i < 1000 && mixer.FramesRendered() < from + frames; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return mixer.FramesRendered() >= from + frames;
}

TEST(SdlAudio, TheCheckLeavesSdlUnloadedTillTheFirstSoundOpensTheOneOutput) {
  std::string error;
  // Process hands out one sink for the whole process. The checks for an unopened device and zero
  // frames therefore hold only if nothing has played through it earlier in the same run.
  sound::SdlAudioSink* sink = sound::SdlAudioSink::Process(&error);
  ASSERT_NE(sink, nullptr) << error;
  EXPECT_EQ(sound::SdlAudioSink::Process(), sink);
  EXPECT_FALSE(sink->DeviceOpen());
  EXPECT_FALSE(sound::sdlapi::Loaded()) << "SDL2 kept loaded after the check";
  EXPECT_EQ(sink->Mixer().FramesRendered(), 0u);

  sink->Mixer().PlayCue(Constant(1000, 2205));
  // 4410 frames are twice the length of the cue, so it must be over by the time this returns.
  EXPECT_TRUE(Plays(sink->Mixer(), 4410)) << "the dummy driver plays in real time";
  EXPECT_TRUE(sink->DeviceOpen());
  EXPECT_TRUE(sound::sdlapi::Loaded());
  EXPECT_FALSE(sink->Mixer().CuePlaying()) << "the cue waited for the device and played";
  // Opening the output leaves the termination signals to their default: a program
  // with sound can still be ended by SIGTERM or SIGINT.
  for (int signal : {SIGTERM, SIGINT}) {
    // Passing a null new action only reads the current handler and changes nothing.
    struct sigaction current{};
    ASSERT_EQ(sigaction(signal, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << signal;
  }
}

TEST(SdlAudio, ADeviceGoneAfterTheCheckPlaysSilentlySoSpeechStillEnds) {
  std::string error;
  // Has to come before the driver is changed below, since the check must still find a device that
  // works.
  sound::SdlAudioSink* sink = sound::SdlAudioSink::Process(&error);
  ASSERT_NE(sink, nullptr) << error;
  // From now on the driver SDL picks cannot open a device: its file cannot be written.
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", "/nonexistent/folder/vantolo-audio.raw");
  ConstantSpeech speech(100);
  sink->Mixer().SetSpeechSource(&speech);
  // Wake follows the setting of the source, so the output it starts has speech to render. No cue
  // is played here to start it.
  sink->Mixer().Wake();
  EXPECT_TRUE(Plays(sink->Mixer(), 2205)) << "time goes on without a device";
  EXPECT_TRUE(sink->DeviceOpen());
  // The sink outlives this test, so it must let go of the local speech object before that is
  // destroyed.
  sink->Mixer().SetSpeechSource(nullptr);
}

}  // namespace
