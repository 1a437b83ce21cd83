// Intelligibility of the English voices: every English voice mode of the speech
// engine reads a set of everyday sentences the way the English read-out (F4) reads
// a problem's English line, and a speech recogniser writes down what it heard. The
// word error rate of each voice is printed, with the targets for the default voice.
// "-v" prints every sentence as heard, too.
#include <sphinxbase/err.h>
#include <pocketsphinx.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "benchsupport.h"
#include "platform/sound/audiomixer.h"
#include "platform/sound/sdlapi.h"
#include "platform/speechengine/speechengine.h"
#include "platform/speechengine/texttospeech.h"
#include "shared/settings.h"
#include "speech/speechrequests.h"
#include "speech/uuagentclass.h"
#include "worderrors.h"

namespace {

using benchsupport::Clock;
using benchsupport::MsSince;

// The team's own sentences, none of them from the shipped lessons.
const char* const kSentences[] = {
    "Could you tell me where the nearest train station is?",
    "I usually drink a cup of tea before I go to bed.",
    "My sister bought a warm coat at the market yesterday.",
    "Please close the window, it is getting cold in here.",
    "We should leave early if we want to catch the bus.",
    "The children played in the park until it started to rain.",
    "He forgot his umbrella on the train this morning.",
    "Would you like some more rice with your dinner?",
    "I have never seen such a beautiful sunset before.",
    "The library is closed on Sundays and public holidays.",
    "She speaks three languages, but she is still learning French.",
    "Turn left at the corner and walk straight ahead.",
    "Our teacher asked us to read the first chapter again.",
    "It took me a long time to find a parking space.",
    "Do you know what time the shop opens tomorrow?",
    "The soup was too hot, so I waited for a while.",
    "My grandfather grows tomatoes and beans in his garden.",
    "I am sorry, but I did not hear what you said.",
    "They moved to a small town near the sea last summer.",
    "Can you help me carry these boxes up the stairs?",
    "The doctor told him to get more sleep and exercise.",
    "We watched an old movie and ate popcorn together.",
    "If it is sunny on Saturday, let's have a picnic by the river.",
    "The kitchen smells wonderful when my mother bakes bread.",
    "Please send me a message when you arrive at the hotel.",
    "I lost my keys, and now I cannot open the door.",
    "The train was late because of the heavy snow.",
    "He practices the piano every evening after school.",
    "Where did you put the letter that came this morning?",
    "It is important to drink enough water on hot days.",
    "My friend lent me a book about the history of Japan.",
    "The waiter brought us the menu and a glass of water.",
    "I would rather walk than take a taxi in this weather.",
    "Her brother works at a hospital in the middle of the city.",
    "Don't forget to turn off the lights when you leave.",
    "The museum has a large collection of paintings and old coins.",
    "We need to buy milk, eggs and bread on the way home.",
    "This road is very busy during the morning rush hour.",
    "Could you speak a little more slowly, please?",
    "The cat is sleeping on the warm blanket by the fire.",
};

// Compared exactly with the mode names when the results are judged in main.
constexpr char kDefaultVoice[] = "Peter";
// A fraction of words, printed as 12 %.
constexpr double kDefaultVoiceTarget = 0.12;
// The default voice may have up to this multiple of the best voice's error rate: with the best at
// 10 %, the bound is 13 %.
constexpr double kBestVoiceFactor = 1.3;
// Resample produces this rate, and the "-samprate" text given to the decoder must state the same
// number.
constexpr int kRecogniserRate = 16000;
// Recognisers run side by side, each with its own decoder.
constexpr unsigned kMaxRecognisers = 4;

// The platform's character without its window: speaks through the engine in the
// mode last selected, as the program's character does.
class THeadlessCharacter : public IAgentCharacter {
 public:
  explicit THeadlessCharacter(speechengine::SpeechEngine& engine) : engine_(engine) {}
  void SetTop(std::int16_t) override {}
  void SetLeft(std::int16_t) override {}
  void SetBalloonStyle(int) override {}
  bool Visible() const override { return shown_; }
  void Show(bool) override { shown_ = true; }
  void Hide(bool) override { shown_ = false; }
  // An unknown id clears the earlier selection before throwing, so a Speak after the failure
  // throws too instead of using the old voice.
  void SetTTSModeID(const QString& modeId) override {
    mode_ = speechengine::FindModeById(engine_.Modes(), modeId);
    if (!mode_) throw ControlError("There is no voice mode " + modeId.toStdString() + ".");
  }
  // Hands the text to the engine without collecting any sound; TakeSpeech draws that from the
  // engine's stream afterwards.
  void Speak(const QString& taggedText) override {
    if (!mode_) throw ControlError("No voice mode is selected.");
    engine_.Speak(*mode_, taggedText);
  }
  void StopAll(const QString&) override { engine_.StopAll(); }

 private:
  speechengine::SpeechEngine& engine_;
  // Points at a mode found in the engine's own list, and is null until a selection succeeds.
  const speechengine::VoiceMode* mode_ = nullptr;
  bool shown_ = false;
};

// Holds a single character and ignores the names passed in: loading again replaces it, and asking
// before a load or after an unload throws.
class THeadlessAgent : public IAgentControl {
 public:
  explicit THeadlessAgent(speechengine::SpeechEngine& engine) : engine_(engine) {}
  void LoadCharacter(const QString&, const QString&) override {
    character_ = std::make_shared<THeadlessCharacter>(engine_);
  }
  std::shared_ptr<IAgentCharacter> Character(const QString&) override {
    if (!character_) throw ControlError("No character is loaded.");
    // Ownership is shared, so a caller's character stays alive after UnloadCharacter.
    return character_;
  }
  void UnloadCharacter(const QString&) override { character_.reset(); }

 private:
  speechengine::SpeechEngine& engine_;
  std::shared_ptr<THeadlessCharacter> character_;
};

// Gives the speech wrapper its controls. All of them work on the one engine passed in, which is
// why text spoken through the wrapper ends up in the stream that TakeSpeech drains. The engine
// must outlive the factory and what it creates.
class THeadlessControls : public ISpeechControlFactory {
 public:
  explicit THeadlessControls(speechengine::SpeechEngine& engine) : engine_(engine) {}
  std::unique_ptr<IAgentControl> CreateAgent(QObject*) override { return std::make_unique<THeadlessAgent>(engine_); }
  std::unique_ptr<ITextToSpeechControl> CreateTextToSpeech(QObject*) override {
    return std::make_unique<speechengine::VoiceModeList>(engine_.Modes());
  }

 private:
  speechengine::SpeechEngine& engine_;
};

// Windows language identifiers keep the primary language in their low ten bits.
bool IsEnglish(const speechengine::VoiceMode& mode) { return !mode.japanese && (mode.languageId & 0x3FF) == 0x09; }

// Everything the engine synthesises until its queue is empty, pulled from its stream
// as the sound output would (no device is attached).
sound::Samples TakeSpeech(speechengine::SpeechEngine& engine) {
  sound::Samples out;
  std::vector<std::int32_t> block(4096);
  // The running position passed to Render, advanced by what was received and starting at 0 again
  // for each sentence.
  std::uint64_t frame = 0;
  const auto start = Clock::now();
  for (;;) {
    // Asked before draining: whatever was synthesised by then is drained below.
    const bool finished = engine.WaitSynthesised(std::chrono::milliseconds(2));
    for (;;) {
      // Cleared before each call so that nothing from the previous block is left in the buffer.
      std::fill(block.begin(), block.end(), 0);
      const std::size_t got = engine.Stream().Render(block.data(), block.size(), frame);
      if (got == 0) break;
      frame += got;
      for (std::size_t i = 0; i < got; ++i) {
        // The stream delivers 32-bit values. A sum of 40000 becomes 32767 here; a bare cast would
        // wrap it to -25536.
        out.push_back(static_cast<std::int16_t>(std::clamp(block[i], -32768, 32767)));
      }
    }
    // Leaves after the drain that follows the finished signal. If that signal does not come, the
    // loop gives up once 60 seconds have passed and returns what it has so far.
    if (finished || MsSince(start) > 60000) return out;
  }
}

// 22050 Hz to the recogniser's 16000 Hz through SDL's resampler (which adds no dither,
// so the same sound is always heard the same).
std::optional<sound::Samples> Resample(const sound::sdlapi::Functions& sdl, const sound::Samples& in) {
  // Mono, signed 16-bit samples in native byte order on both sides; only the rate changes.
  SDL_AudioStream* stream = sdl.SDL_NewAudioStream(AUDIO_S16SYS, 1, sound::kSampleRate, AUDIO_S16SYS, 1, kRecogniserRate);
  if (!stream) return std::nullopt;
  const int bytes = static_cast<int>(in.size() * sizeof(std::int16_t));
  // The flush releases the tail the resampler holds back while it waits for more input; without it
  // the end of the sentence could be missing.
  bool ok = sdl.SDL_AudioStreamPut(stream, in.data(), bytes) == 0 && sdl.SDL_AudioStreamFlush(stream) == 0;
  sound::Samples out;
  while (ok) {
    const int available = sdl.SDL_AudioStreamAvailable(stream);
    if (available <= 0) break;
    const std::size_t at = out.size();
    // SDL counts in bytes and the vector in samples: 3200 available bytes make room for 1600 more
    // samples.
    out.resize(at + static_cast<std::size_t>(available) / sizeof(std::int16_t));
    const int got = sdl.SDL_AudioStreamGet(stream, out.data() + at, available);
    if (got < 0) ok = false;
    // Cuts the vector back to what really arrived. After an error, got is negative and the size
    // returns to `at`.
    out.resize(at + static_cast<std::size_t>(std::max(got, 0)) / sizeof(std::int16_t));
    if (got <= 0) break;
  }
  // Reached on success and on failure alike, so the stream is freed before the result is decided.
  sdl.SDL_FreeAudioStream(stream);
  if (!ok) return std::nullopt;
  return out;
}

// pocketsphinx with the US English model, each sentence decoded as one whole utterance.
class TRecogniser {
 public:
  TRecogniser() {
    // The macro must be a string literal, as it is joined to "/en-us" at compile time.
    const std::string model = VANTOLO_POCKETSPHINX_MODELDIR "/en-us";
    const std::string hmm = model + "/en-us";
    const std::string lm = model + "/en-us.lm.bin";
    const std::string dict = model + "/cmudict-en-us.dict";
    // Dither is switched off because it would add noise to the samples and could change the result
    // from run to run. The argument list must end with the null pointer.
    config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict", dict.c_str(),
                          "-samprate", "16000", "-dither", "no", nullptr);
    // A failure in either step leaves decoder_ null, which the caller learns from Ok() rather than
    // from an exception.
    if (config_) decoder_ = ps_init(config_);
  }
  ~TRecogniser() {
    if (decoder_) ps_free(decoder_);
    if (config_) cmd_ln_free_r(config_);
  }
  // The class owns two C handles, and a copy would free them a second time.
  TRecogniser(const TRecogniser&) = delete;
  TRecogniser& operator=(const TRecogniser&) = delete;

  bool Ok() const { return decoder_ != nullptr; }

  // Call only when Ok() is true. The last two flags of ps_process_raw ask for the full search and
  // say that the samples are the whole utterance. Gives an empty string if the utterance cannot
  // start or nothing was recognised.
  std::string Recognise(const sound::Samples& samples) {
    if (ps_start_utt(decoder_) < 0) return {};
    ps_process_raw(decoder_, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(decoder_);
    std::int32_t score = 0;
    const char* hyp = ps_get_hyp(decoder_, &score);
    // The text belongs to the decoder, so it is copied into the returned string before the next
    // utterance can replace it.
    return hyp ? hyp : "";
  }

 private:
  cmd_ln_t* config_ = nullptr;
  ps_decoder_t* decoder_ = nullptr;
};

// One sentence read by one voice, at the recogniser's rate, and what it heard.
struct TUtterance {
  // Index into kSentences, by which Score finds the reference text.
  std::size_t sentence = 0;
  // Stays false when the engine gave no samples or resampling failed. RecogniseAll then skips the
  // utterance, `heard` stays empty, and Score counts it as silent.
  bool sounded = false;
  sound::Samples pcm;
  std::string heard;
  double recognitionSeconds = 0;
};

// Filled in two stages: ReadSentences sets everything but the recognised text and its time, which
// RecogniseAll writes into the utterances later.
struct TVoiceResult {
  QString name;
  int languageId = 0;
  std::vector<TUtterance> utterances;
  double audioSeconds = 0;
  double synthesisSeconds = 0;
};

// Every sentence read by `mode` as F4 reads a problem's English line on the Write page.
TVoiceResult ReadSentences(speechengine::SpeechEngine& engine, TAgentClass& speech, TSettings& settings,
                           const speechengine::VoiceMode& mode,
                           const sound::sdlapi::Functions& sdl) {
  TVoiceResult result;
  result.name = mode.name;
  result.languageId = mode.languageId;
  // The voice as chosen in the options dialog.
  settings.SetEnVoiceName(mode.name.toStdString());
  ApplySpeechSettings(&speech);
  for (std::size_t i = 0; i < std::size(kSentences); ++i) {
    TSpeechState state;
    state.HasSpeech = true;
    state.WritePage = true;
    state.English = kSentences[i];
    // Going through the planner makes the spoken text the one it plans for F4, not the raw
    // sentence. The plan's Speak part is dereferenced below without a test, so the state must be
    // one for which the planner asks for speech.
    const TSpeechPlan plan = PlanSpeech(TSpeechRequest::EnglishLine, state);
    const auto start = Clock::now();
    // The language is set before the text is split and spoken.
    speech.IsEnglish = plan.Speak->English;
    speech.SplitText(plan.Speak->Text);
    speech.Speak();
    // Empties the engine before the next sentence starts, so that sound from one sentence does not
    // run into the samples of the next.
    const sound::Samples spoken = TakeSpeech(engine);
    // Covers splitting, synthesis and draining together, including the short waits in TakeSpeech.
    result.synthesisSeconds += MsSince(start) / 1000.0;
    // Measured before resampling, at the engine's rate: 44,100 samples at 22050 Hz count as 2
    // seconds.
    result.audioSeconds += static_cast<double>(spoken.size()) / sound::kSampleRate;

    TUtterance u;
    u.sentence = i;
    if (!spoken.empty()) {
      if (std::optional<sound::Samples> pcm = Resample(sdl, spoken)) {
        u.pcm = std::move(*pcm);
        u.sounded = true;
      }
    }
    // Added even when there was no sound, so a silent sentence still enters the voice's score.
    result.utterances.push_back(std::move(u));
  }
  return result;
}

// Each utterance is decoded on its own (batch normalisation over the utterance), so
// which decoder hears it does not change what is heard. The decoders are made one
// after another here: pocketsphinx's start-up is not safe on several threads at once.
bool RecogniseAll(std::vector<TVoiceResult>& voices, unsigned threads) {
  std::vector<std::unique_ptr<TRecogniser>> recognisers;
  for (unsigned t = 0; t < threads; ++t) {
    recognisers.push_back(std::make_unique<TRecogniser>());
    // One decoder that fails to load ends the run here, before any thread exists that would need
    // joining.
    if (!recognisers.back()->Ok()) return false;
  }
  // These pointers reach into the callers' vectors, which must not grow or shrink until the
  // workers are joined.
  std::vector<TUtterance*> jobs;
  for (TVoiceResult& v : voices) {
    for (TUtterance& u : v.utterances) {
      if (u.sounded) jobs.push_back(&u);
    }
  }
  // The shared position in the job list. Each increment hands out an index once, so no two workers
  // write to the same utterance and no lock is needed.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (const auto& recogniser : recognisers) {
    // The decoder pointer is captured by value because the loop variable moves on; the rest is
    // captured by reference and lives until the join.
    workers.emplace_back([&, r = recogniser.get()] {
      // A worker stops at the first index past the end: with 3 jobs, whoever draws 3 or more
      // leaves at once.
      for (std::size_t j; (j = next++) < jobs.size();) {
        const auto start = Clock::now();
        jobs[j]->heard = r->Recognise(jobs[j]->pcm);
        jobs[j]->recognitionSeconds = MsSince(start) / 1000.0;
      }
    });
  }
  // The threads use this function's locals, so all must finish before it returns. After the joins
  // the results can be read without further synchronisation.
  for (std::thread& w : workers) w.join();
  return true;
}

// Totals for one voice over all its sentences; the error rate is taken from the summed counts, not
// averaged over sentences.
struct TScore {
  worderrors::WordErrors errors;
  int exact = 0;
  int silent = 0;  // sentences that gave no sound
  double recognitionSeconds = 0;
};

TScore Score(const TVoiceResult& voice, bool verbose) {
  TScore score;
  for (const TUtterance& u : voice.utterances) {
    // The written sentence is the reference and comes first. For a silent sentence the second text
    // is empty.
    const worderrors::WordErrors e = worderrors::CountWordErrors(kSentences[u.sentence], u.heard);
    score.errors += e;
    if (e.Edits() == 0) ++score.exact;
    if (!u.sounded) ++score.silent;
    score.recognitionSeconds += u.recognitionSeconds;
    // Prints the number of edits beside the sentence, with the recognised text aligned below it.
    if (verbose) {
      std::printf("  %-8s %2zu | %s\n  %-8s    | %s\n", qPrintable(voice.name), e.Edits(), kSentences[u.sentence], "",
                  u.heard.c_str());
    }
  }
  return score;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;

  std::string error;
  // Null means the engine could not be used, with the reason left in `error`.
  speechengine::SpeechEngine* engine = speechengine::SpeechEngine::Instance(&error);
  if (!engine) {
    std::printf("speech engine unavailable: %s\n", error.c_str());
    return 1;
  }
  const std::shared_ptr<const sound::sdlapi::Functions> sdl = sound::sdlapi::Acquire(&error);
  if (!sdl) {
    std::printf("SDL2 unavailable for resampling: %s\n", error.c_str());
    return 1;
  }
  // The program's defaults: English speed 120, pitch 130, lead pause 800 ms.
  TSettings settings;
  SetDefaultSettings(settings, QSize(1024, 768));
  engine->AttachOutput(nullptr);  // the stream is pulled here, not played
  // Declared before the speech wrapper that uses it, and so destroyed after it; the same holds for
  // the messenger and the settings.
  THeadlessControls controls(*engine);
  benchsupport::TQuietMessenger messenger;
  messenger.echo = true;
  std::unique_ptr<TAgentClass> speech = CreateSpeechEngine(nullptr, controls, messenger, settings);
  if (!speech) {
    std::printf("the speech wrapper could not be created\n");
    return 1;
  }

  // The voices take turns because they share one engine and one stream. Recognition starts after
  // the last has been read, so its threads do not compete with the synthesis being timed.
  std::vector<TVoiceResult> voices;
  for (const speechengine::VoiceMode& mode : engine->Modes()) {
    if (IsEnglish(mode)) voices.push_back(ReadSentences(*engine, *speech, settings, mode, *sdl));
  }
  if (voices.empty()) {
    std::printf("no English voice mode is installed\n");
    return 1;
  }
  err_set_logfp(nullptr);  // the recogniser's own log says nothing this table does not
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1; a 16-thread
  // machine is held to 4.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxRecognisers);
  if (!RecogniseAll(voices, threads)) {
    std::printf("pocketsphinx could not load its US English model from %s\n", VANTOLO_POCKETSPHINX_MODELDIR);
    return 1;
  }

  // Kept in the same order as `voices`, since the table and the comparison below use one index for
  // both.
  std::vector<TScore> scores;
  for (const TVoiceResult& v : voices) scores.push_back(Score(v, verbose));
  const std::size_t sentences = std::size(kSentences);
  std::printf("%zu sentences, every English voice at speed %d, pitch %d, as F4 reads them; %u recognisers\n",
              sentences, settings.EnSpeed(), settings.EnPitch(), threads);
  std::printf("%-10s %5s %7s %7s %8s %11s %11s\n", "voice", "lang", "WER", "exact", "audio s", "synth RTF",
              "recog RTF");
  for (std::size_t i = 0; i < voices.size(); ++i) {
    const TVoiceResult& v = voices[i];
    const TScore& r = scores[i];
    // The RTF columns are processing seconds per second of audio: 2 s for 100 s of speech gives
    // 0.02. The small lower bound avoids dividing by zero for a voice without sound. Recognition
    // time is summed over utterances, so it does not shrink when decoders run side by side.
    std::printf("%-10s %5d %6.1f%% %3d/%-3zu %8.1f %11.4f %11.3f\n", qPrintable(v.name), v.languageId,
                100 * r.errors.Rate(), r.exact, sentences, v.audioSeconds,
                v.synthesisSeconds / std::max(v.audioSeconds, 1e-9),
                r.recognitionSeconds / std::max(v.audioSeconds, 1e-9));
    if (r.silent > 0) std::printf("%-10s %d sentences gave no sound\n", "", r.silent);
  }

  const auto rateOf = [&](std::size_t i) { return scores[i].errors.Rate(); };
  std::size_t best = 0;
  // On a tie the earlier voice stays the best. The default voice takes part as well, so it can be
  // its own yardstick.
  for (std::size_t i = 1; i < voices.size(); ++i) {
    if (rateOf(i) < rateOf(best)) best = i;
  }
  const auto peter = std::find_if(voices.begin(), voices.end(),
                                  [](const TVoiceResult& v) { return v.name == QLatin1String(kDefaultVoice); });
  if (peter == voices.end()) {
    std::printf("default voice %s: not installed (targets not met)\n", kDefaultVoice);
    // A missing default voice is reported but is no failure: targets, met or not, leave the exit
    // code at 0, and 1 is kept for runs that could not measure.
    return 0;
  }
  const double rate = rateOf(static_cast<std::size_t>(peter - voices.begin()));
  std::printf("default voice %s: WER %.1f %% (target <= %.0f %%): %s\n", kDefaultVoice, 100 * rate,
              100 * kDefaultVoiceTarget, rate <= kDefaultVoiceTarget ? "met" : "not met");
  const double bound = kBestVoiceFactor * rateOf(best);
  std::printf("default voice %s: WER %.1f %% against the best voice %s at %.1f %% (target <= %.1fx = %.1f %%): %s\n",
              kDefaultVoice, 100 * rate, qPrintable(voices[best].name), 100 * rateOf(best), kBestVoiceFactor,
              100 * bound, rate <= bound ? "met" : "not met");
  return 0;
}
