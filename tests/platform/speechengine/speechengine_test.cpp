// The speech engine with real espeak-ng, flite and MeCab, played in virtual time
// through a manual sink, and once in real time through SDL's dummy driver. What
// English text does is held of both engines: flite's "Peter" and espeak-ng's "Eric".
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include "platform/libs/dynamiclibrary.h"
#include "platform/speechengine/espeakapi.h"

#include "platform/sound/sdlaudio.h"
#include "platform/speechengine/speechengine.h"
#include "platform/speechengine/speechtestkit.h"

namespace {

using speechengine::SpeechEngine;
using speechengine::VoiceMode;

constexpr int kRate = sound::kSampleRate;
constexpr int kLoud = 500;  // peak above which a stretch counts as sound

// The callers need a reference and there is none to give without an engine, so a failed start ends
// the whole test program after its reason is noted.
SpeechEngine& Engine() {
  std::string error;
  SpeechEngine* engine = SpeechEngine::Instance(&error);
  if (!engine) {
    ADD_FAILURE() << "espeak-ng did not start: " << error;
    std::abort();
  }
  return *engine;
}

// An unknown name ends the program too, since a test with another voice in its place would prove
// nothing.
const VoiceMode& Mode(const QString& name) {
  for (const VoiceMode& m : Engine().Modes()) {
    if (m.name == name) return m;
  }
  ADD_FAILURE() << "no mode " << name.toStdString();
  std::abort();
}

// Mark 0 stands before the first word, mark n after the n-th word, and 10000 closes the sentence,
// the same numbering that MarkedEnglish and MarkedJapanese produce.
const QString kPen = QStringLiteral(
    "\\Pau=800\\\\Spd=120\\\\Pit=130\\\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\");

// The marked text of これはペンです。 with a bookmark after every character.
QString MarkedJapanese(const QString& text) {
  // "ペン" becomes \Mrk=0\ペ\Mrk=1\ン\Mrk=2\\Mrk=10000\. The number is filled into the tag before it
  // is joined to the text, so a percent sign in the text is left alone.
  QString out = QStringLiteral("\\Mrk=0\\");
  for (qsizetype i = 0; i < text.size(); ++i) out += text[i] + QStringLiteral("\\Mrk=%1\\").arg(i + 1);
  return out + QStringLiteral("\\Mrk=10000\\");
}

// An English voice of each engine.
class EnglishVoice : public ::testing::TestWithParam<const char*> {
 protected:
  const VoiceMode& English() const { return Mode(QString::fromLatin1(GetParam())); }
};

// The voice's name ends the test's name, as in
// BothEngines/EnglishVoice.HigherSpeedGivesShorterSound/Eric, so it may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(BothEngines, EnglishVoice, ::testing::Values("Peter", "Eric"),
                         [](const auto& param) { return std::string(param.param); });

// The start reads the voices from espeak-ng's files; espeak-ng itself lists the same.
TEST(SpeechEngine, TheLanguagesReadAtStartAreThoseEspeakLists) {
  // The engine has to be running before espeak-ng is asked for its list below.
  Engine();
  const std::string folder =
      speechengine::EspeakDataFolder(std::getenv("ESPEAK_DATA_PATH"), std::getenv("HOME"),
                                     platformlibs::LibraryFolder(speechengine::espeakapi::kLibrary));
  std::set<std::string> read;
  // The language "variant" is left out because espeak-ng does not list its voice variants among
  // the voices. The set drops languages that several files name.
  for (const std::string& language : speechengine::EspeakLanguages(folder))
    if (language != "variant") read.insert(language);
  const speechengine::espeakapi::Functions* espeak = speechengine::espeakapi::Process();
  ASSERT_NE(espeak, nullptr);
  // The listing is pointed at the folder whose files were just read; otherwise two different
  // installations could be compared.
  espeak->espeak_ng_InitializePath(folder.c_str());
  std::set<std::string> listed;
  for (const espeak_VOICE** v = espeak->espeak_ListVoices(nullptr); v && *v; ++v) {
    // Each entry is a priority byte, a name and a zero byte, and a zero in place of a priority
    // ends the list. For priority 5 and "en" the name starts at p + 1 and the step is 2 + 2 = 4
    // bytes, on to the next priority.
    for (const char* p = (*v)->languages; p && *p; p += std::strlen(p + 1) + 2) {
      std::string name = p + 1;
      // The names read from the files are in small letters, so these are made so too. The
      // character is taken as unsigned because std::tolower is undefined for negative values.
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      listed.insert(name);
    }
  }
  // Two empty sets would be equal as well; this keeps the comparison from passing on nothing.
  EXPECT_GT(listed.size(), 50u);
  EXPECT_EQ(read, listed);
}

TEST(SpeechEngine, PeterIsFliteAndEricEspeak) {
  EXPECT_EQ(Mode(QStringLiteral("Peter")).engine, speechengine::SpeechEngineKind::Flite);
  EXPECT_EQ(Mode(QStringLiteral("Eric")).engine, speechengine::SpeechEngineKind::Espeak);
}

TEST_P(EnglishVoice, MarksFollowTheSoundAfterTheLeadPause) {
  testkit::VirtualPlayer player(Engine());
  Engine().Speak(English(), kPen);
  ASSERT_TRUE(player.PlayToEnd());

  // The order of marks is asserted first because the frames looked up below belong to these marks.
  ASSERT_EQ(player.MarkValues(), (std::vector<int>{0, 1, 2, 3, 4, 10000}));
  const auto& pcm = player.Pcm();
  // The pause of 800 milliseconds in kPen, counted in frames. Mark 0 may come up to a tenth of a
  // second after it, never before.
  const std::size_t lead = 800 * kRate / 1000;
  EXPECT_GE(player.FrameOf(0), lead);
  EXPECT_LT(player.FrameOf(0), lead + static_cast<std::size_t>(kRate / 10)) << "the first word follows the lead pause";
  EXPECT_EQ(testkit::PeakIn(pcm, 0, lead), 0) << "the lead pause is silent";
  // Each neighbouring pair of marks encloses one word, so there must be sound between them; a mark
  // that came early or late would leave a stretch empty.
  const int order[] = {0, 1, 2, 3, 4};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    const std::size_t a = player.FrameOf(order[i]), b = player.FrameOf(order[i + 1]);
    EXPECT_LT(a, b) << "mark " << order[i];
    EXPECT_GT(testkit::PeakIn(pcm, a, b), kLoud) << "sound after mark " << order[i];
  }
  EXPECT_GE(player.FrameOf(10000), player.FrameOf(4));
  // The last sound may still fade out here, so the limit is kLoud and not zero as in the lead
  // pause.
  EXPECT_LT(testkit::PeakIn(pcm, player.FrameOf(10000), pcm.size()), kLoud) << "no word after the last mark";
}

TEST(SpeechEngine, JapaneseMarksArriveInOrderGroupedByMorpheme) {
  testkit::VirtualPlayer player(Engine());
  const QString text = QStringLiteral("これはペンです。");
  Engine().Speak(Mode("Naoko"), QStringLiteral("\\Pau=300\\\\Spd=120\\\\Pit=130\\") + MarkedJapanese(text));
  ASSERT_TRUE(player.PlayToEnd());

  ASSERT_EQ(player.MarkValues(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10000}));
  // これ|は|ペン|です|。: the marks inside a morpheme come together at its end.
  EXPECT_EQ(player.FrameOf(1), player.FrameOf(2));
  // The pairs 4 and 5 in ペン and 6 and 7 in です must also share a frame, as 1 and 2 do in これ.
  EXPECT_EQ(player.FrameOf(4), player.FrameOf(5));
  EXPECT_EQ(player.FrameOf(6), player.FrameOf(7));
  // The marks at which a morpheme ends, with 0 for the start: これ lies between 0 and 2, は between 2
  // and 3, ペン between 3 and 5, です between 5 and 7. Mark 8 follows the full stop, for which no
  // sound is asked.
  const int boundaries[] = {0, 2, 3, 5, 7};
  for (std::size_t i = 0; i + 1 < std::size(boundaries); ++i) {
    const std::size_t a = player.FrameOf(boundaries[i]), b = player.FrameOf(boundaries[i + 1]);
    EXPECT_LT(a, b) << "mark " << boundaries[i];
    EXPECT_GT(testkit::PeakIn(player.Pcm(), a, b), kLoud) << "a morpheme is heard after mark " << boundaries[i];
  }
  EXPECT_GE(player.FrameOf(0), static_cast<std::size_t>(300 * kRate / 1000));
}

TEST(SpeechEngine, KanjiIsReadInJapaneseWithoutEnglishFallback) {
  const QString phonemes = Engine().Phonemes(Mode("Naoko"), MarkedJapanese(QStringLiteral("東京に行きます。")));
  // Empty phonemes would pass the next check without saying anything about the reading. espeak-ng
  // writes "(en)" where it switches to English inside another language.
  EXPECT_FALSE(phonemes.trimmed().isEmpty());
  EXPECT_FALSE(phonemes.contains(QStringLiteral("(en)"))) << phonemes.toStdString();
  // A Latin word inside Japanese is said by the English voice, not spelled by the Japanese one.
  const QString mixed = Engine().Phonemes(Mode("Naoko"), QStringLiteral("私はEnglishが好きです。"));
  EXPECT_FALSE(mixed.contains(QStringLiteral("(en)"))) << mixed.toStdString();
}

TEST(SpeechEngine, KanjiSentenceIsHeardWithEveryMark) {
  testkit::VirtualPlayer player(Engine());
  Engine().Speak(Mode("Naoko"), MarkedJapanese(QStringLiteral("東京に行きます。")));
  ASSERT_TRUE(player.PlayToEnd());
  EXPECT_EQ(player.MarkValues(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10000}));
  // 東京 is one morpheme of two characters, so its sound lies between marks 0 and 2.
  EXPECT_GT(testkit::PeakIn(player.Pcm(), player.FrameOf(0), player.FrameOf(2)), kLoud) << "東京";
}

TEST_P(EnglishVoice, StopAllSilencesAtOnceAndEmptiesTheQueue) {
  testkit::VirtualPlayer player(Engine());
  const QString longText = QStringLiteral(
      "\\Spd=150\\\\Mrk=0\\One\\Mrk=1\\two\\Mrk=2\\three\\Mrk=3\\four\\Mrk=4\\five\\Mrk=5\\six\\Mrk=6\\seven\\Mrk=7\\"
      "eight\\Mrk=8\\nine\\Mrk=9\\ten\\Mrk=10\\eleven\\Mrk=11\\twelve\\Mrk=12\\\\Mrk=10000\\");
  Engine().Speak(English(), longText);
  Engine().Speak(English(), QStringLiteral("\\Mrk=20000\\And more after that.\\Mrk=20001\\"));
  // Both requests are synthesised completely before the stop, so what StopAll has to discard here
  // is finished sound that waits in the stream.
  ASSERT_TRUE(Engine().WaitSynthesised(std::chrono::seconds(30)));
  player.Pull(static_cast<std::size_t>(kRate));  // one second
  const auto before = player.MarkValues();
  ASSERT_FALSE(before.empty());
  // After one second the sentence must still be under way, or the silence after the stop would
  // prove nothing.
  ASSERT_LT(before.back(), 10);
  EXPECT_GT(testkit::PeakIn(player.Pcm(), 0, player.Pcm().size()), kLoud);

  Engine().StopAll();
  EXPECT_EQ(Engine().QueuedRequests(), 0u);
  EXPECT_EQ(Engine().Stream().Buffered(), 0u);
  // Sound pulled earlier stays in the recording, so silence is asked only from this frame on. Five
  // more seconds would be enough to show leftovers of either request.
  const std::size_t stoppedAt = player.Pcm().size();
  player.Pull(static_cast<std::size_t>(kRate) * 5);
  EXPECT_EQ(testkit::PeakIn(player.Pcm(), stoppedAt, player.Pcm().size()), 0);
  EXPECT_EQ(player.MarkValues(), before) << "no mark after the stop";
}

TEST_P(EnglishVoice, StopDuringSynthesisDropsTheRest) {
  testkit::VirtualPlayer player(Engine());
  // Two hundred phrases give the worker enough to do that the stop, sent right after the requests,
  // finds the work unfinished. Both places in the phrase take the same number.
  QString many = QStringLiteral("\\Spd=300\\");
  for (int i = 0; i < 200; ++i) many += QStringLiteral("word number %1 \\Mrk=%1\\").arg(i + 1);
  Engine().Speak(English(), many);
  Engine().Speak(English(), QStringLiteral("\\Mrk=9999\\Later."));
  Engine().StopAll();
  ASSERT_TRUE(Engine().WaitSynthesised(std::chrono::seconds(30)));
  // Sound that was being made when the stop came must not reach the stream afterwards, so the
  // buffer is looked at only once the worker has finished.
  EXPECT_EQ(Engine().Stream().Buffered(), 0u);
  player.Pull(static_cast<std::size_t>(kRate) * 2);
  EXPECT_EQ(testkit::PeakIn(player.Pcm(), 0, player.Pcm().size()), 0);
  EXPECT_TRUE(player.MarkValues().empty());
}

TEST_P(EnglishVoice, StopEndsASynthesisThatWaitsForThePlayer) {
  testkit::VirtualPlayer player(Engine());
  // Far more speech than the engine synthesises ahead of the player: it waits
  // inside the synthesis until the player catches up, or until stopped.
  QString many = QStringLiteral("\\Spd=80\\");
  for (int i = 0; i < 150; ++i) many += QStringLiteral("another long sentence to read aloud \\Mrk=%1\\").arg(i + 1);
  Engine().Speak(English(), many);
  // Twenty-five seconds of sound are waited for, with up to 3000 looks 5 milliseconds apart, about
  // 15 seconds in all. Nothing is pulled meanwhile, so the buffer can only grow.
  const std::size_t ahead = static_cast<std::size_t>(kRate) * 25;
  for (int i = 0; i < 3000 && Engine().Stream().Buffered() < ahead; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(Engine().Stream().Buffered(), ahead);
  // A request counts as queued until its synthesis is complete, so the one being worked on is
  // included.
  EXPECT_EQ(Engine().QueuedRequests(), 1u) << "still synthesising";
  Engine().StopAll();
  // The player still pulls nothing here, so only the stop can release the waiting synthesis.
  EXPECT_TRUE(Engine().WaitSynthesised(std::chrono::seconds(10)));
  EXPECT_EQ(Engine().Stream().Buffered(), 0u);
  player.Pull(static_cast<std::size_t>(kRate));
  EXPECT_EQ(testkit::PeakIn(player.Pcm(), 0, player.Pcm().size()), 0);
  EXPECT_TRUE(player.MarkValues().empty());
}

TEST_P(EnglishVoice, RequestsPlayOneAfterAnother) {
  testkit::VirtualPlayer player(Engine());
  // A request that holds only settings has no mark and no word; it must not hold up those behind
  // it.
  Engine().Speak(English(), QStringLiteral("\\Spd=160\\\\Pit=130\\"));
  Engine().Speak(English(), QStringLiteral("\\Mrk=1\\First\\Mrk=2\\"));
  Engine().Speak(Mode("Naoko"), QStringLiteral("\\Mrk=3\\ペン\\Mrk=4\\です\\Mrk=5\\"));
  ASSERT_TRUE(player.PlayToEnd());
  ASSERT_EQ(player.MarkValues(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_GT(testkit::PeakIn(player.Pcm(), player.FrameOf(1), player.FrameOf(2)), kLoud);
  // The frames may be equal: a request can start exactly where the one before it ended.
  EXPECT_GE(player.FrameOf(3), player.FrameOf(2));
  EXPECT_GT(testkit::PeakIn(player.Pcm(), player.FrameOf(3), player.FrameOf(5)), kLoud);
  EXPECT_LT(player.FrameOf(4), player.FrameOf(5));
}

std::size_t SpokenSpan(const VoiceMode& mode, int speed);

TEST_P(EnglishVoice, BadInputReachesEveryMark) {
  const struct {
    const char* name;
    QString text;
    std::vector<int> marks;
    bool heard;
  } cases[] = {
      {"an empty sentence", QStringLiteral("\\Pau=100\\\\Spd=120\\\\Pit=130\\\\Mrk=0\\\\Mrk=10000\\"), {0, 10000}, false},
      {"only punctuation", QStringLiteral("\\Mrk=0\\...\\Mrk=1\\!?\\Mrk=2\\,\\Mrk=10000\\"), {0, 1, 2, 10000}, false},
      {"a line of tags", QStringLiteral("\\Spd=120\\\\Pit=130\\\\Pau=50\\\\Spd=200\\"), {}, false},
      // The wrapper hands a learner's backslash on as "＼", so that it never forms a tag.
      {"a learner's backslashes", QStringLiteral("\\Mrk=0\\C:＼Spd=50＼\\Mrk=1\\back＼slash\\Mrk=2\\\\Mrk=10000\\"),
       {0, 1, 2, 10000}, true},
      {"marks only", QStringLiteral("\\Mrk=0\\\\Mrk=1\\\\Mrk=10000\\"), {0, 1, 10000}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A player of its own gives each row an empty recording and an empty list of marks.
    testkit::VirtualPlayer player(Engine());
    Engine().Speak(English(), c.text);
    ASSERT_TRUE(player.PlayToEnd());
    EXPECT_EQ(player.MarkValues(), c.marks);
    const int peak = testkit::PeakIn(player.Pcm(), 0, player.Pcm().size());
    // Of the rows that are not heard, only the empty sentence and the line of tags, with at most
    // two marks, are checked for silence. The punctuation and the row of marks only have four and
    // three marks and are held to their marks alone.
    if (c.heard) {
      EXPECT_GT(peak, kLoud);
    } else if (c.marks.size() <= 2) {
      EXPECT_LT(peak, kLoud) << "a word heard where none was asked for";
    }
  }
}

TEST_P(EnglishVoice, ALearnersBackslashChangesNoSpeed) {
  // "\Spd=50 dir\" is no tag: the sentence keeps the speed it was given.
  testkit::VirtualPlayer player(Engine());
  Engine().Speak(English(), QStringLiteral("\\Spd=250\\\\Mrk=1\\Reading aloud at another \\Spd=50 speed\\ takes a "
                                          "different time.\\Mrk=2\\"));
  ASSERT_TRUE(player.PlayToEnd());
  ASSERT_EQ(player.MarkValues(), (std::vector<int>{1, 2}));
  // The sentence at 250 must take less than nine tenths of the time that the similar, shorter one
  // takes at 100. If the text in backslashes had set the speed to 50, it would take longer
  // instead.
  EXPECT_LT((player.FrameOf(2) - player.FrameOf(1)) * 10, SpokenSpan(English(), 100) * 9);
}

TEST_P(EnglishVoice, EveryWordOfALongSentenceIsHeardAfterItsMark) {
  // Thirty words and no full stop: flite makes it in parts, which must not show.
  const QStringList words = QStringLiteral(
      "when the rain stopped we walked along the river to the old bridge and then up the hill to the house where "
      "my grandmother lived for years with her dog").split(u' ');
  ASSERT_EQ(words.size(), 30);
  QString text = QStringLiteral("\\Spd=160\\\\Mrk=0\\");
  // No blank is put between the words, so the mark alone has to keep them apart.
  for (qsizetype i = 0; i < words.size(); ++i) text += words[i] + QStringLiteral("\\Mrk=%1\\").arg(i + 1);
  testkit::VirtualPlayer player(Engine());
  Engine().Speak(English(), text + QStringLiteral("\\Mrk=10000\\"));
  ASSERT_TRUE(player.PlayToEnd());
  std::vector<int> expected;
  for (int i = 0; i <= 30; ++i) expected.push_back(i);
  expected.push_back(10000);
  ASSERT_EQ(player.MarkValues(), expected);
  // Word i lies between marks i and i + 1, so thirty stretches are checked, and mark 10000 is not
  // needed for any of them.
  for (int i = 0; i < 30; ++i) {
    const std::size_t a = player.FrameOf(i), b = player.FrameOf(i + 1);
    EXPECT_LT(a, b) << "mark " << i;
    EXPECT_GT(testkit::PeakIn(player.Pcm(), a, b), kLoud) << "the word after mark " << i;
    // No word lasts a second: the parts follow one another without a gap.
    EXPECT_LT(b - a, static_cast<std::size_t>(kRate)) << "mark " << i;
  }
}

TEST_P(EnglishVoice, TenThousandWordsSpeakAtOnceAndStop) {
  QString text = QStringLiteral("\\Spd=150\\\\Mrk=0\\");
  const char* words[] = {"The", "learner", "listens", "to", "a", "long", "text", "read", "aloud."};
  // The count starts at 1, so the text begins with "learner", and "aloud." ends a sentence at
  // words 8, 17 and so on. The last word already carries mark 10000, the same number as the
  // closing mark.
  for (int i = 1; i <= 10000; ++i) text += QString::fromLatin1(words[i % 9]) + QStringLiteral("\\Mrk=%1\\").arg(i);
  testkit::VirtualPlayer player(Engine());
  Engine().Speak(English(), text + QStringLiteral("\\Mrk=10000\\"));
  // Sound comes while most of the text is still to be synthesised.
  for (int i = 0; i < 2000 && Engine().Stream().Buffered() < static_cast<std::size_t>(kRate) * 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Three seconds are played, the amount waited for above for up to 10 seconds. The request must
  // still count as queued then, which shows that playing does not wait for the whole text.
  player.Pull(static_cast<std::size_t>(kRate) * 3);
  EXPECT_EQ(Engine().QueuedRequests(), 1u);
  const auto marks = player.MarkValues();
  ASSERT_GE(marks.size(), 3u);
  EXPECT_EQ(marks.front(), 0);
  EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
  // Three seconds hold only a few words. A mark near 100 would mean that marks are sent when they
  // are synthesised and not when their sound is played.
  EXPECT_LT(marks.back(), 100);
  EXPECT_GT(testkit::PeakIn(player.Pcm(), 0, player.Pcm().size()), kLoud);
  Engine().StopAll();
  EXPECT_TRUE(Engine().WaitSynthesised(std::chrono::seconds(10)));
  const std::size_t stoppedAt = player.Pcm().size();
  player.Pull(static_cast<std::size_t>(kRate));
  EXPECT_EQ(testkit::PeakIn(player.Pcm(), stoppedAt, player.Pcm().size()), 0);
  EXPECT_EQ(player.MarkValues(), marks);
}

// The result is the number of frames between the marks around the sentence, so silence before mark
// 1 does not count. The speed set here stays in force for later requests that set none.
std::size_t SpokenSpan(const VoiceMode& mode, int speed) {
  testkit::VirtualPlayer player(Engine());
  Engine().Speak(mode, QStringLiteral("\\Spd=%1\\\\Mrk=1\\Reading aloud at another speed takes a different "
                                               "time.\\Mrk=2\\").arg(speed));
  EXPECT_TRUE(player.PlayToEnd());
  EXPECT_EQ(player.MarkValues(), (std::vector<int>{1, 2}));
  return player.FrameOf(2) - player.FrameOf(1);
}

TEST_P(EnglishVoice, HigherSpeedGivesShorterSound) {
  const std::size_t slow = SpokenSpan(English(), 100), fast = SpokenSpan(English(), 250);
  // The comparison is made in whole numbers: with 100000 frames at speed 100, speed 250 must stay
  // below 70000. The pure ratio of the speeds would give 40000, so there is room for pauses that
  // shrink less.
  EXPECT_LT(fast * 10, slow * 7) << "slow " << slow << " fast " << fast;
}

TEST_P(EnglishVoice, SpeedsBelowTheSlowestStretchAreSlowerStill) {
  // By the inverse of the speed, 65 should take 1.23 times as long as 80, and 50 should take 1.3
  // times as long as 65. Each step has to reach at least 1.12, which fails if the speed stops
  // falling at some lower limit.
  const std::size_t at80 = SpokenSpan(English(), 80), at65 = SpokenSpan(English(), 65), at50 = SpokenSpan(English(), 50);
  EXPECT_GT(at65 * 100, at80 * 112) << "65: " << at65 << " 80: " << at80;
  EXPECT_GT(at50 * 100, at65 * 112) << "50: " << at50 << " 65: " << at65;
  // 80/50: the time of a text grows with the speed's inverse, within a fifth.
  EXPECT_NEAR(static_cast<double>(at50) / static_cast<double>(at80), 1.6, 0.3);
}

TEST_P(EnglishVoice, SlowSpeechMarksFireWhenTheWordAfterThemStarts) {
  // The second row raises the pitch as well, so the marks must keep their place when slow speech
  // and a changed pitch come together.
  for (const char* tags : {"\\Spd=50\\", "\\Spd=50\\\\Pit=210\\"}) {
    SCOPED_TRACE(tags);
    testkit::VirtualPlayer player(Engine());
    Engine().Speak(English(), QString::fromLatin1(tags) +
                                      QStringLiteral("\\Mrk=1\\Reading\\Mrk=2\\aloud\\Mrk=3\\slowly\\Mrk=4\\"));
    ASSERT_TRUE(player.PlayToEnd());
    ASSERT_EQ(player.MarkValues(), (std::vector<int>{1, 2, 3, 4}));
    const std::size_t ms = kRate / 1000;
    // Only marks 2 and 3 have a word on both sides. Mark 1 has none before it and mark 4 none
    // after it.
    for (int mark : {2, 3}) {
      const std::size_t at = player.FrameOf(mark);
      // The pause that slows the speech lies before the mark, the word right after it.
      EXPECT_LT(testkit::PeakIn(player.Pcm(), at - 150 * ms, at - 10 * ms), kLoud) << "mark " << mark;
      // The window before the mark ends 10 milliseconds early to allow for a slightly early onset,
      // and the word must be heard within 60 milliseconds after the mark.
      EXPECT_GT(testkit::PeakIn(player.Pcm(), at, at + 60 * ms), kLoud) << "mark " << mark;
    }
  }
}

TEST_P(EnglishVoice, SpeedHoldsIntoTheNextRequest) {
  const std::size_t set = SpokenSpan(English(), 250);
  testkit::VirtualPlayer player(Engine());
  Engine().Speak(English(), QStringLiteral("\\Spd=100\\"));
  Engine().Speak(English(), QStringLiteral("\\Mrk=1\\Reading aloud at another speed takes a different time.\\Mrk=2\\"));
  ASSERT_TRUE(player.PlayToEnd());
  ASSERT_EQ(player.MarkValues(), (std::vector<int>{1, 2}));
  // The sentence must take more than 10/7, about 1.43 times, as long as at 250. Had the speed been
  // lost between the requests, both times would be nearly equal.
  EXPECT_GT((player.FrameOf(2) - player.FrameOf(1)) * 7, set * 10);
}

// The marked text of an English sentence with a bookmark after every word.
QString MarkedEnglish(const QString& text) {
  // "This is" becomes \Mrk=0\This\Mrk=1\is\Mrk=2\\Mrk=10000\: the blanks are dropped and the marks
  // part the words.
  QString out = QStringLiteral("\\Mrk=0\\");
  int word = 0;
  for (const QString& w : text.split(u' ')) out += w + QStringLiteral("\\Mrk=%1\\").arg(++word);
  return out + QStringLiteral("\\Mrk=10000\\");
}

// The median pitch of two sentences marked as the program sends them.
double PitchOf(const QString& mode, int pitch) {
  // The sentence is chosen by the language of the mode, so that a Japanese voice is measured on
  // Japanese. The speed is fixed at 150 and the pitch is the only setting that differs between
  // calls for one voice.
  testkit::VirtualPlayer player(Engine());
  const QString text = Mode(mode).japanese ? MarkedJapanese(QStringLiteral("これはペンです。東京に行きます。"))
                                           : MarkedEnglish(QStringLiteral("This is a pen. I am going to the station."));
  Engine().Speak(Mode(mode), QStringLiteral("\\Spd=150\\\\Pit=%1\\").arg(pitch) + text);
  EXPECT_TRUE(player.PlayToEnd());
  return testkit::MedianPitchHz(player.Pcm(), kRate);
}

TEST(SpeechEngine, EveryPitchStepOfTheOptionsIsHigher) {
  // The English and Japanese default voices, every flite voice, and male voices that
  // espeak-ng's setting alone takes no higher than about 170 Hz.
  for (const char* mode : {"Peter", "Keith", "Sarah", "Alan", "Eric", "Naoko", "Kenji"}) {
    SCOPED_TRACE(mode);
    // Starting from zero lets the first pitch, 130, pass the comparison with the one before.
    double previous = 0;
    for (int pitch = 130; pitch <= 210; pitch += 10) {
      const double heard = PitchOf(QString::fromLatin1(mode), pitch);
      // A step of 10 Hz is at least 2 % higher: 200 to 210 is 5 %.
      EXPECT_GT(heard, previous * 1.02) << pitch << " Hz sounds at " << heard << " after " << previous;
      // Rising alone is not enough: the pitch heard must also lie within 12 % of the one asked
      // for, so at 210 between about 185 and 235 Hz.
      EXPECT_NEAR(heard, pitch, pitch * 0.12) << pitch;
      previous = heard;
    }
  }
}

TEST(SpeechEngine, EveryModeSpeaksWithItsOwnVoice) {
  // A voice espeak-ng does not select keeps the one before: its pitch then misses.
  for (const VoiceMode& mode : Engine().Modes()) {
    // The allowance is 22.5 Hz to either side, so a voice must be heard between 127.5 and 172.5
    // Hz. The name for espeak-ng is printed to show which voice was not selected.
    EXPECT_NEAR(PitchOf(mode.name, 150), 150, 150 * 0.15) << mode.name.toStdString() << " " << mode.EspeakName();
  }
}

TEST(SpeechEngine, PitchTagFollowsTheMedianPitch) {
  for (const char* mode : {"Naoko", "Peter", "Eric"}) {
    const double normal = PitchOf(QString::fromLatin1(mode), 130);
    const double high = PitchOf(QString::fromLatin1(mode), 210);
    EXPECT_NEAR(normal, 130, 20) << mode;
    // The tags ask for 210/130, about 1.6 times the pitch; 1.2 times is enough here, as the exact
    // steps are held by the test of every pitch step.
    EXPECT_GT(high, normal * 1.2) << mode;
  }
  // Naoko can reach 210 Hz.
  EXPECT_NEAR(PitchOf(QStringLiteral("Naoko"), 210), 210, 30);
}

TEST_P(EnglishVoice, PlaysInRealTimeThroughTheDummyDriver) {
  std::string error;
  sound::SdlAudioSink* sink = sound::SdlAudioSink::Process(&error);
  ASSERT_NE(sink, nullptr) << error;
  SpeechEngine& engine = Engine();
  // What an earlier test may have left is dropped before the listener is added, so that its marks
  // do not get into the list.
  engine.StopAll();
  // The marks come from another thread than the one that waits below, so the list is touched under
  // this mutex and the condition wakes the test.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> marks;
  const int listener = engine.AddMarkListener([&](const speechengine::MarkEvent& e) {
    std::lock_guard lock(mutex);
    marks.push_back(e.value);
    changed.notify_all();
  });
  // The listener is in place before the output is attached and the sentence is sent, so the first
  // mark cannot be missed.
  engine.AttachOutput(&sink->Mixer());
  engine.Speak(English(), QStringLiteral("\\Pau=100\\") + kPen.mid(QStringLiteral("\\Pau=800\\").size()));
  {
    std::unique_lock lock(mutex);
    // The wait ends with the closing mark or after 20 seconds. Running out of time is not reported
    // here; the comparison at the end then shows which marks are missing.
    changed.wait_for(lock, std::chrono::seconds(20), [&] { return !marks.empty() && marks.back() == 10000; });
  }
  // The listener refers to the local mutex, condition and list, so it has to be removed before
  // they go out of scope, also if the closing mark never came.
  engine.RemoveMarkListener(listener);
  engine.AttachOutput(nullptr);
  EXPECT_EQ(marks, (std::vector<int>{0, 1, 2, 3, 4, 10000}));
}

}  // namespace
