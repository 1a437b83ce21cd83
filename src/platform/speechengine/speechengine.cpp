#include "platform/speechengine/speechengine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include <dirent.h>
#include <sys/stat.h>

#include <malloc.h>

#include "platform/libs/dynamiclibrary.h"
#include "platform/sound/sdlapi.h"
#include "platform/speechengine/espeakapi.h"
#include "platform/speechengine/fliteapi.h"
#include "platform/speechengine/japanesereader.h"

namespace speechengine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxPauseMs = 60000;
// The synthesis runs at most this far ahead of what is played.
constexpr std::size_t kMaxBuffered = static_cast<std::size_t>(sound::kSampleRate) * 30;

// espeak-ng's table; loaded before the engine's worker starts, so never null there.
const espeakapi::Functions& Espeak() { return *espeakapi::Process(); }

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// espeak-ng's own words for a failure, with the file it concerns when there is one.
std::string StatusText(espeak_ng_STATUS status, espeak_ng_ERROR_CONTEXT context) {
  std::string text;
  char* buffer = nullptr;
  std::size_t length = 0;
  if (FILE* out = open_memstream(&buffer, &length)) {
    Espeak().espeak_ng_PrintStatusCodeMessage(status, out, context);
    std::fclose(out);
    if (buffer) text.assign(buffer, length);
    std::free(buffer);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty()) {
    char message[256] = {};
    Espeak().espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
    text = message;
  }
  return text;
}

QString EscapeXml(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'&') out += u"&amp;";
    else if (c == u'<') out += u"&lt;";
    else if (c == u'>') out += u"&gt;";
    else if (c == u'"') out += u"&quot;";
    else out += c;
  }
  return out;
}

// The synthesis under way; the callback runs on the worker thread inside espeak_Synth.
struct SynthContext {
  SpeechStream* stream = nullptr;
  std::uint64_t epoch = 0;
  std::uint64_t base = 0;  // stream position of the message's first sample
  const sound::sdlapi::Functions* sdl = nullptr;  // set with the resampler
  // Resamples the synthesised sound by `shift` (null: played as synthesised).
  SDL_AudioStream* resampler = nullptr;
  double shift = 1.0;
  const std::vector<int>* markValues = nullptr;
  std::vector<bool> reported;
  std::deque<std::pair<std::uint64_t, int>> due;  // marks waiting for their samples
  std::size_t samples = 0;
  Clock::time_point queued;
  bool* firstSoundSeen = nullptr;
  double* firstSoundMs = nullptr;
  bool aborted = false;
};

thread_local SynthContext* tlsContext = nullptr;

// SDL2 for the resamplers, held from the first sentence that needs one until the
// process ends, as the synthesisers themselves are (null without SDL2).
const sound::sdlapi::Functions* ResamplerLibrary() {
  static std::mutex mutex;
  static auto* held = new std::shared_ptr<const sound::sdlapi::Functions>();
  std::lock_guard lock(mutex);
  if (!*held) *held = sound::sdlapi::Acquire();
  return held->get();
}

void FlushDue(SynthContext& ctx, bool all) {
  const std::uint64_t written = ctx.stream->WritePos();
  while (!ctx.due.empty() && (all || ctx.due.front().first <= written)) {
    if (!ctx.stream->AddMarkAt(ctx.due.front().first, ctx.due.front().second, ctx.epoch)) {
      ctx.aborted = true;
      return;
    }
    ctx.due.pop_front();
  }
}

// Hands samples to the stream, waiting while the player is far behind.
bool Deliver(SynthContext& ctx, const std::int16_t* samples, std::size_t count) {
  if (count == 0) return true;
  if (!ctx.stream->WaitForRoom(kMaxBuffered, ctx.epoch) || !ctx.stream->Append(samples, count, ctx.epoch)) {
    ctx.aborted = true;
    return false;
  }
  if (!*ctx.firstSoundSeen) {
    *ctx.firstSoundSeen = true;
    *ctx.firstSoundMs = MsSince(ctx.queued);
  }
  ctx.samples += count;
  return true;
}

// Delivers what the resampler has ready (after a flush: everything).
bool DrainResampler(SynthContext& ctx) {
  std::int16_t buffer[4096];
  for (;;) {
    const int available = ctx.sdl->SDL_AudioStreamAvailable(ctx.resampler);
    if (available <= 0) return true;
    const int wanted = std::min(available, static_cast<int>(sizeof buffer));
    const int got = ctx.sdl->SDL_AudioStreamGet(ctx.resampler, buffer, wanted);
    if (got <= 0) return true;
    if (!Deliver(ctx, buffer, static_cast<std::size_t>(got) / sizeof(std::int16_t))) return false;
  }
}

int SynthCallback(short* wav, int count, espeak_EVENT* events) {
  SynthContext* ctx = tlsContext;
  if (!ctx || ctx->aborted) return 1;
  if (ctx->stream->Epoch() != ctx->epoch) {
    ctx->aborted = true;
    return 1;
  }
  for (espeak_EVENT* ev = events; ev && ev->type != espeakEVENT_LIST_TERMINATED; ++ev) {
    if (ev->type != espeakEVENT_MARK || !ev->id.name) continue;
    const std::string name = ev->id.name;
    if (name.size() < 2 || name[0] != 'm') continue;
    const auto index = static_cast<std::size_t>(std::strtoul(name.c_str() + 1, nullptr, 10));
    if (index >= ctx->markValues->size() || ctx->reported[index]) continue;
    ctx->reported[index] = true;
    // A resampled sound is shorter or longer by its factor; so are the marks' places.
    const double sample = std::max(ev->sample, 0) / ctx->shift;
    const std::uint64_t pos = ctx->base + static_cast<std::uint64_t>(std::llround(sample));
    ctx->due.emplace_back(pos, (*ctx->markValues)[index]);
  }
  if (wav && count > 0) {
    if (ctx->resampler) {
      if (ctx->sdl->SDL_AudioStreamPut(ctx->resampler, wav, count * static_cast<int>(sizeof(short))) != 0 ||
          !DrainResampler(*ctx)) {
        ctx->aborted = true;
        return 1;
      }
    } else if (!Deliver(*ctx, wav, static_cast<std::size_t>(count))) {
      return 1;
    }
  }
  FlushDue(*ctx, false);
  return ctx->aborted ? 1 : 0;
}

// --- flite ---

// A sentence of a flite segment is at most this many words long, so that a text
// without full stops still starts speaking soon. The first one, heard while the rest
// is made, is shorter still: it ends at a clause after kFirstClauseWords words, or at
// kMaxFirstWords words, which flite synthesises within the time a text may take to
// start.
constexpr std::size_t kMaxSentenceWords = 40;
constexpr std::size_t kMaxFirstWords = 16;
constexpr std::size_t kFirstClauseWords = 8;

// True for a word that ends a clause: its last character is ",", ";" or ":".
bool EndsClause(const QString& word) {
  return !word.isEmpty() && (word.back() == u',' || word.back() == u';' || word.back() == u':');
}

// True for a word that ends a sentence: its last letter is followed by ".", "!" or "?"
// and perhaps closing quotes or brackets.
bool EndsSentence(const QString& word) {
  for (qsizetype i = word.size() - 1; i >= 0; --i) {
    const QChar c = word[i];
    if (c == u'.' || c == u'!' || c == u'?') return true;
    if (c != u'"' && c != u'\'' && c != u')' && c != u']') return false;
  }
  return false;
}

// One sentence as flite reads it: the words joined by blanks, and where each begins.
struct FliteSentence {
  std::string text;
  std::vector<std::size_t> starts;  // byte offset of each word in `text`
};

// flite reads bytes of ASCII; anything else is a blank, one per UTF-16 unit, so that
// the offsets stay those of the words.
void AppendAscii(std::string& out, const QString& word) {
  for (QChar c : word) out += c.unicode() >= 0x20 && c.unicode() < 0x7F ? static_cast<char>(c.unicode()) : ' ';
}

// The synthesis of one sentence; the streaming callback runs inside flite_synth_text.
struct FliteContext {
  SynthContext base;               // the stream, epoch, resampler and first-sound figures
  const fliteapi::Functions* flite = nullptr;
  const FliteSentence* sentence = nullptr;
  const std::vector<std::pair<std::size_t, int>>* marks = nullptr;  // (words before the mark, value)
  double wordGapSeconds = 0;
  bool trimLead = false;           // drop flite's own silence before the first word
  std::size_t skip = 0;            // input samples dropped at the start
  bool prepared = false;
  std::vector<std::size_t> cuts;   // input samples before which a word gap goes
  std::size_t nextCut = 0;
  std::size_t gapSamples = 0;
  std::size_t fed = 0;             // input samples handed on, without the gaps
  std::size_t fedWithGaps = 0;
  int rate = 16000;
  std::vector<std::pair<std::size_t, int>> markInputs;  // (input sample with gaps, value)
};

// Where every word of the sentence starts and ends in the synthesised sound, in
// samples; words flite said nothing for have none.
struct WordSpan {
  bool heard = false;
  std::size_t start = 0, end = 0;
};

// `wordStarts` gets where each word flite says begins (one of ours may hold several).
std::vector<WordSpan> WordSpans(const FliteContext& ctx, const cst_utterance* utt, std::vector<std::size_t>& wordStarts) {
  const auto& f = *ctx.flite;
  const std::vector<std::size_t>& starts = ctx.sentence->starts;
  std::vector<WordSpan> spans(starts.size());
  if (starts.empty()) return spans;
  for (cst_item* token = f.relation_head(f.utt_relation(utt, "Token")); token; token = f.item_next(token)) {
    // file_pos is where the tokenizer stood after the token and the blank after it.
    if (!f.item_feat_present(token, "file_pos")) continue;
    const long pos = static_cast<long>(f.item_feat_int(token, "file_pos")) - 1;
    const auto after = std::upper_bound(starts.begin(), starts.end(), static_cast<std::size_t>(std::max(pos, 0L)));
    const auto word = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - starts.begin() - 1, 0));
    for (cst_item* w = f.item_daughter(token); w; w = f.item_next(w)) {
      const float from = f.ffeature_float(w, "R:SylStructure.daughter.daughter.R:Segment.p.end");
      const float to = f.ffeature_float(w, "R:SylStructure.daughtern.daughtern.R:Segment.end");
      if (to <= 0 || to < from) continue;
      const auto a = static_cast<std::size_t>(std::lround(std::max(from, 0.0f) * static_cast<float>(ctx.rate)));
      const auto b = static_cast<std::size_t>(std::lround(to * static_cast<float>(ctx.rate)));
      wordStarts.push_back(a);
      WordSpan& span = spans[word];
      if (!span.heard) span.start = a;
      span.heard = true;
      span.end = std::max(span.end, b);
    }
  }
  return spans;
}

// Places the gaps and the marks once flite has timed the sentence.
void PrepareFlite(FliteContext& ctx, const cst_utterance* utt, int rate) {
  ctx.prepared = true;
  ctx.rate = rate;
  std::vector<std::size_t> wordStarts;
  const std::vector<WordSpan> spans = WordSpans(ctx, utt, wordStarts);
  ctx.gapSamples = static_cast<std::size_t>(std::lround(ctx.wordGapSeconds * rate));
  // The pause before a text is the program's own: flite's silence ahead of the
  // first word goes, but for a moment of breath.
  if (ctx.trimLead && !wordStarts.empty()) {
    const auto breath = static_cast<std::size_t>(rate / 50);
    ctx.skip = wordStarts[0] > breath ? wordStarts[0] - breath : 0;
  }
  for (std::size_t i = 1; i < wordStarts.size() && ctx.gapSamples > 0; ++i) {
    if (wordStarts[i] > wordStarts[0] && (ctx.cuts.empty() || wordStarts[i] > ctx.cuts.back())) {
      ctx.cuts.push_back(wordStarts[i]);
    }
  }
  std::size_t lastEnd = 0;
  std::vector<std::size_t> nextStart(spans.size() + 1, SIZE_MAX);
  for (std::size_t i = spans.size(); i-- > 0;) nextStart[i] = spans[i].heard ? spans[i].start : nextStart[i + 1];
  std::vector<std::size_t> endBefore(spans.size() + 1, 0);
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].heard) lastEnd = spans[i].end;
    endBefore[i + 1] = lastEnd;
  }
  for (const auto& [wordsBefore, value] : *ctx.marks) {
    // A mark sounds when the word after it begins, or after the last word heard.
    const std::size_t next = nextStart[std::min(wordsBefore, spans.size())];
    const std::size_t at = next != SIZE_MAX ? next : endBefore[std::min(wordsBefore, spans.size())];
    const auto gaps = static_cast<std::size_t>(std::upper_bound(ctx.cuts.begin(), ctx.cuts.end(), at) - ctx.cuts.begin());
    ctx.markInputs.emplace_back(at - std::min(at, ctx.skip) + gaps * ctx.gapSamples, value);
  }
}

// Hands input samples (at ctx.rate) to the resampler, or to the stream when there is
// none, with the word gaps.
bool FeedFlite(FliteContext& ctx, const short* samples, std::size_t count) {
  SynthContext& b = ctx.base;
  if (!b.sdl && (b.sdl = ResamplerLibrary()) != nullptr) {
    // flite's voices speak at 16 kHz; the mixer plays at its own rate.
    b.resampler = b.sdl->SDL_NewAudioStream(AUDIO_S16SYS, 1, ctx.rate, AUDIO_S16SYS, 1, sound::kSampleRate);
    if (b.resampler) b.shift = static_cast<double>(ctx.rate) / sound::kSampleRate;
  }
  auto put = [&](const short* p, std::size_t n) {
    if (n == 0) return true;
    if (b.resampler) {
      if (b.sdl->SDL_AudioStreamPut(b.resampler, p, static_cast<int>(n * sizeof(short))) != 0) return false;
      ctx.fedWithGaps += n;
      return DrainResampler(b);
    }
    ctx.fedWithGaps += n;
    return Deliver(b, p, n);
  };
  static const std::vector<short> silence(4096, 0);
  while (count > 0) {
    if (ctx.fed < ctx.skip) {
      const std::size_t dropped = std::min(count, ctx.skip - ctx.fed);
      samples += dropped;
      count -= dropped;
      ctx.fed += dropped;
      continue;
    }
    std::size_t n = count;
    if (ctx.nextCut < ctx.cuts.size()) {
      const std::size_t cut = ctx.cuts[ctx.nextCut];
      if (cut <= ctx.fed) {
        for (std::size_t left = ctx.gapSamples; left > 0;) {
          const std::size_t part = std::min(left, silence.size());
          if (!put(silence.data(), part)) return false;
          left -= part;
        }
        ++ctx.nextCut;
        continue;
      }
      n = std::min(n, cut - ctx.fed);
    }
    if (!put(samples, n)) return false;
    samples += n;
    count -= n;
    ctx.fed += n;
  }
  // Marks are placed by the share of the sound handed on; the stream takes them
  // as soon as their samples are written.
  const double scale = b.shift;
  while (!ctx.markInputs.empty() && ctx.markInputs.front().first <= ctx.fedWithGaps) {
    const auto pos = b.base + static_cast<std::uint64_t>(std::llround(static_cast<double>(ctx.markInputs.front().first) / scale));
    b.due.emplace_back(pos, ctx.markInputs.front().second);
    ctx.markInputs.erase(ctx.markInputs.begin());
  }
  FlushDue(b, false);
  return !b.aborted;
}

int FliteStreamCallback(const cst_wave* w, int start, int size, int, cst_audio_streaming_info* asi) {
  auto* ctx = static_cast<FliteContext*>(asi->userdata);
  if (!ctx || ctx->base.aborted) return CST_AUDIO_STREAM_STOP;
  if (ctx->base.stream->Epoch() != ctx->base.epoch) {
    ctx->base.aborted = true;
    return CST_AUDIO_STREAM_STOP;
  }
  if (!ctx->prepared && asi->utt) PrepareFlite(*ctx, asi->utt, w->sample_rate);
  ctx->rate = w->sample_rate;
  if (size > 0 && !FeedFlite(*ctx, w->samples + start, static_cast<std::size_t>(size))) {
    ctx->base.aborted = true;
    return CST_AUDIO_STREAM_STOP;
  }
  return CST_AUDIO_STREAM_CONT;
}

}  // namespace

// One espeak-ng message (or flite text): words in one voice with marks between them.
struct SpeechEngine::Segment {
  std::string voice;
  const PitchTable* pitch = nullptr;
  bool japanese = false;
  bool flite = false;
  std::vector<SpeechToken> tokens;
};

SpeechEngine::SpeechEngine() : stream_([this](const MarkEvent& e) { DispatchMark(e); }) {}

SpeechEngine* SpeechEngine::Instance(std::string* error) {
  static std::mutex mutex;
  static SpeechEngine* engine = nullptr;  // lives until the process ends
  static bool failed = false;
  static std::string failure;
  std::lock_guard lock(mutex);
  if (!engine && !failed) {
    auto* candidate = new SpeechEngine();
    if (candidate->Start(&failure)) {
      engine = candidate;
    } else {
      failed = true;  // the worker has ended; espeak-ng is not tried again
      delete candidate;
    }
  }
  if (!engine && error) *error = failure;
  return engine;
}

std::string CheckPhonemeData(const std::string& folder) {
  for (const char* name : {"phontab", "phonindex", "phondata", "intonations"}) {
    const std::string path = folder + "/" + name;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return path + ": " + std::strerror(errno);
    unsigned char head[8] = {};
    errno = 0;
    const bool whole = std::fread(head, 1, sizeof head, file) == sizeof head;
    const int readError = errno;
    std::fclose(file);
    // A folder opens too; only reading tells it from a file.
    if (!whole) return path + ": " + (readError != 0 ? std::strerror(readError) : "too short");
    if (std::strcmp(name, "phondata") != 0) continue;
    // Bytes 4 to 7 of phondata: the sample rate, little-endian.
    const unsigned rate = head[4] | head[5] << 8 | head[6] << 16 | static_cast<unsigned>(head[7]) << 24;
    if (rate != static_cast<unsigned>(sound::kSampleRate)) return path + ": espeak-ng has an unexpected sample rate";
  }
  return {};
}

namespace {

// POSIX calls rather than the standard library's streams and file system: the start
// maps no more of the C++ library than the window already needs.
bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Adds the "language" names of one voice file.
void ReadVoiceLanguages(const std::string& path, std::vector<std::string>& languages) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    char keyword[16] = {}, name[64] = {};
    if (std::sscanf(line, " %15s %63s", keyword, name) != 2 || std::strcmp(keyword, "language") != 0) continue;
    std::string language = name;
    std::transform(language.begin(), language.end(), language.begin(), [](unsigned char c) { return std::tolower(c); });
    languages.push_back(std::move(language));
  }
  std::fclose(file);
}

// Every voice file below folder; skipped: a folder of that name directly in it.
void ReadVoiceFolder(const std::string& folder, int depth, std::vector<std::string>& languages,
                     const char* skipped = nullptr) {
  if (depth > 8) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.' || (skipped && std::strcmp(entry->d_name, skipped) == 0)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode))
      ReadVoiceFolder(path, depth + 1, languages);
    else if (S_ISREG(info.st_mode))
      ReadVoiceLanguages(path, languages);
  }
  ::closedir(dir);
}

}  // namespace

std::string EspeakDataFolder(const char* dataPath, const char* home, const std::string& libraryFolder) {
  if (dataPath && *dataPath) {
    if (IsFolder(std::string(dataPath) + "/espeak-ng-data")) return std::string(dataPath) + "/espeak-ng-data";
    if (IsFolder(dataPath)) return dataPath;
  }
  if (home && *home && IsFolder(std::string(home) + "/espeak-ng-data")) return std::string(home) + "/espeak-ng-data";
  return libraryFolder + "/espeak-ng-data";
}

std::vector<std::string> EspeakLanguages(const std::string& folder) {
  std::vector<std::string> languages;
  ReadVoiceFolder(folder + "/lang", 0, languages);
  // mbrola voices speak only with mbrola, which the program does not use.
  ReadVoiceFolder(folder + "/voices", 0, languages, "mb");
  return languages;
}

bool SpeechEngine::Start(std::string* error) {
  // espeak-ng itself is not loaded here: whether it can speak and which voices it has
  // is read from its files, and the library, its phoneme data and its buffers are
  // loaded by the worker before the first sentence.
  const std::string library = espeakapi::LibraryName();
  const std::string libraryFolder = platformlibs::LibraryFolder(library);
  if (libraryFolder.empty()) {
    if (error) *error = library + ": not found on the library search path";
    return false;
  }
  espeakFolder_ = EspeakDataFolder(std::getenv("ESPEAK_DATA_PATH"), std::getenv("HOME"), libraryFolder);
  if (std::string failure = CheckPhonemeData(espeakFolder_); !failure.empty()) {
    if (error) *error = failure;
    return false;
  }
  // Only looked for: flite itself is opened when English is first spoken.
  std::vector<std::string> fliteVoices;
  for (const std::string& voice : KnownFliteVoices()) {
    if (fliteapi::VoiceInstalled(voice)) fliteVoices.push_back(voice);
  }
  modes_ = BuildVoiceModes(EspeakLanguages(espeakFolder_), fliteVoices);
  return true;
}

void SpeechEngine::StartWorker() {
  std::call_once(workerStarted_, [this] {
    worker_ = std::thread([this] { WorkerMain(); });
    worker_.detach();  // runs until the process ends
  });
}

bool SpeechEngine::EspeakReady() {
  std::call_once(espeakStarted_, [this] {
    std::string failure;
    if (!espeakapi::Process(&failure)) {
      std::fprintf(stderr, "vantolo: espeak-ng: %s\n", failure.c_str());
      return;
    }
    // The folder the start found its voices in, whatever espeak-ng would look for.
    Espeak().espeak_ng_InitializePath(espeakFolder_.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = Espeak().espeak_ng_Initialize(&context);
    if (status == ENS_OK) status = Espeak().espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 50, nullptr);
    if (status != ENS_OK) {
      std::fprintf(stderr, "vantolo: espeak-ng: %s\n", StatusText(status, context).c_str());
      Espeak().espeak_ng_ClearErrorContext(&context);
      return;
    }
    if (Espeak().espeak_ng_GetSampleRate() != sound::kSampleRate) {
      std::fprintf(stderr, "vantolo: espeak-ng has an unexpected sample rate\n");
      return;
    }
    Espeak().espeak_SetSynthCallback(&SynthCallback);
    espeakReady_ = true;
  });
  return espeakReady_;
}

void SpeechEngine::WorkerMain() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(queueMutex_);
      queueChanged_.wait(lock, [&] { return !queue_.empty(); });
      task = std::move(queue_.front());
      queue_.pop_front();
      busyWithSpeech_ = task.speech;
    }
    task.run();
    bool idle = false;
    {
      std::lock_guard lock(queueMutex_);
      busyWithSpeech_ = false;
      idle = task.speech && queue_.empty();
    }
    queueChanged_.notify_all();
    // flite's utterances leave megabytes of freed heap behind; with nothing more to
    // say it goes back to the system rather than staying resident.
    if (idle) malloc_trim(0);
  }
}

void SpeechEngine::RunSync(std::function<void()> fn) {
  std::promise<void> done;
  auto finished = done.get_future();
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({false, [&] {
                        fn();
                        done.set_value();
                      }});
  }
  StartWorker();
  queueChanged_.notify_all();
  finished.wait();
}

void SpeechEngine::AttachOutput(sound::AudioMixer* mixer) {
  std::lock_guard lock(outputMutex_);
  if (output_ == mixer) return;
  if (output_) output_->SetSpeechSource(nullptr);
  output_ = mixer;
  if (output_) output_->SetSpeechSource(&stream_);
}

void SpeechEngine::Speak(const VoiceMode& mode, const QString& taggedText) {
  const std::uint64_t epoch = stream_.Epoch();
  const auto queued = Clock::now();
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({true, [this, mode, taggedText, epoch, queued] { Synthesize(mode, taggedText, epoch, queued); }});
  }
  StartWorker();
  queueChanged_.notify_all();
}

std::uint64_t SpeechEngine::StopAll() {
  std::uint64_t epoch;
  {
    std::lock_guard lock(queueMutex_);
    std::erase_if(queue_, [](const Task& t) { return t.speech; });
    // Under the queue lock, so that a request queued after this call gets the new epoch.
    epoch = stream_.Stop();
  }
  queueChanged_.notify_all();
  return epoch;
}

int SpeechEngine::AddMarkListener(MarkListener listener) {
  std::lock_guard lock(listenerMutex_);
  const int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void SpeechEngine::RemoveMarkListener(int id) {
  std::lock_guard lock(listenerMutex_);
  listeners_.erase(id);
}

void SpeechEngine::DispatchMark(const MarkEvent& e) {
  std::lock_guard lock(listenerMutex_);
  for (auto& [id, listener] : listeners_) listener(e);
}

std::size_t SpeechEngine::QueuedRequests() const {
  std::lock_guard lock(queueMutex_);
  const auto waiting = std::count_if(queue_.begin(), queue_.end(), [](const Task& t) { return t.speech; });
  return static_cast<std::size_t>(waiting) + (busyWithSpeech_ ? 1 : 0);
}

bool SpeechEngine::WaitSynthesised(std::chrono::milliseconds timeout) {
  std::unique_lock lock(queueMutex_);
  return queueChanged_.wait_for(lock, timeout, [&] {
    return !busyWithSpeech_ && std::none_of(queue_.begin(), queue_.end(), [](const Task& t) { return t.speech; });
  });
}

JapaneseReader& SpeechEngine::Reader() {
  // MeCab and its dictionary are opened when Japanese is first read, not at start.
  std::call_once(readerOpened_, [this] {
    const auto open = Clock::now();
    reader_ = std::make_unique<JapaneseReader>();
    mecabOpenMs_ = reader_->Ok() ? MsSince(open) : -1;
  });
  return *reader_;
}

SynthesisTiming SpeechEngine::LastTiming() const {
  std::lock_guard lock(timingMutex_);
  return timing_;
}

std::vector<SpeechEngine::Segment> SpeechEngine::BuildSegments(const VoiceMode& mode,
                                                               const std::vector<TagItem>& pending) {
  std::vector<SpeechToken> tokens;
  if (mode.japanese) {
    tokens = Reader().Read(pending);
  } else {
    for (const TagItem& item : pending) {
      if (item.kind == TagItem::Kind::Text) tokens.push_back({SpeechToken::Kind::Word, item.text, false, 0});
      else tokens.push_back({SpeechToken::Kind::Mark, {}, false, item.value});
    }
  }
  std::vector<Segment> segments;
  for (SpeechToken& token : tokens) {
    if (token.kind == SpeechToken::Kind::Word) {
      const bool latin = mode.japanese && token.latin;
      const bool flite = mode.engine == SpeechEngineKind::Flite;
      const std::string voice = flite ? "flite:" + mode.fliteVoice : latin ? mode.LatinEspeakName() : mode.EspeakName();
      if (segments.empty() || segments.back().voice != voice) {
        if (!segments.empty() && segments.back().voice.empty()) {
          // Marks before the first word start the first word's segment.
          segments.back().voice = voice;
        } else {
          segments.emplace_back();
          segments.back().voice = voice;
        }
        segments.back().pitch = latin ? &mode.LatinPitch() : mode.pitch;
        segments.back().japanese = mode.japanese && !latin;
        segments.back().flite = flite;
      }
    } else if (segments.empty()) {
      // Marks before the first word: a segment without voice until a word comes.
      segments.emplace_back();
    }
    segments.back().tokens.push_back(std::move(token));
  }
  return segments;
}

void SpeechEngine::Synthesize(const VoiceMode& mode, const QString& text, std::uint64_t epoch,
                              Clock::time_point queued) {
  {
    // An output that has not opened its device yet opens it for this sound.
    std::lock_guard lock(outputMutex_);
    if (output_) output_->Wake();
  }
  const auto start = Clock::now();
  SynthesisTiming timing;
  bool firstSoundSeen = false;
  std::vector<TagItem> pending;
  bool ok = true;

  auto flush = [&] {
    if (!ok || pending.empty()) {
      pending.clear();
      return;
    }
    for (const Segment& segment : BuildSegments(mode, pending)) {
      if (segment.voice.empty()) {
        for (const SpeechToken& t : segment.tokens) ok = ok && stream_.AddMark(t.mark, epoch);
        continue;
      }
      if (segment.flite) {
        ok = SynthesizeFlite(mode, segment, epoch, queued, timing, firstSoundSeen);
        if (!ok) break;
        continue;
      }
      if (!EspeakReady()) {
        // Without espeak-ng the words are silent, but every mark is still reached.
        for (const SpeechToken& t : segment.tokens) {
          if (t.kind == SpeechToken::Kind::Mark) ok = ok && stream_.AddMark(t.mark, epoch);
        }
        continue;
      }
      // Synthesize one segment.
      std::vector<int> markValues;
      QString ssml = QStringLiteral("<speak>");
      bool lastWasWord = false;
      for (const SpeechToken& t : segment.tokens) {
        if (t.kind == SpeechToken::Kind::Word) {
          if (lastWasWord && !segment.japanese) ssml += u' ';
          ssml += EscapeXml(t.text);
          lastWasWord = true;
        } else {
          ssml += QStringLiteral("<mark name=\"m%1\"/>").arg(markValues.size());
          markValues.push_back(t.mark);
          lastWasWord = false;
        }
      }
      ssml += QStringLiteral("</speak>");

      const SpeakingPlan plan = PlanSpeaking(*segment.pitch, rate_, pitchHz_);
      Espeak().espeak_SetVoiceByName(segment.voice.c_str());
      Espeak().espeak_SetParameter(espeakRATE, plan.rate, 0);
      Espeak().espeak_SetParameter(espeakPITCH, plan.pitch, 0);
      Espeak().espeak_SetParameter(espeakWORDGAP, plan.wordGap, 0);

      SynthContext ctx;
      // Without SDL2 the sound is played as synthesised, as when no resampler can be made.
      if (plan.shift != 1.0 && (ctx.sdl = ResamplerLibrary()) != nullptr) {
        // Synthesised samples taken as recorded at a higher (lower) rate play faster (slower) and higher (lower).
        const int from = static_cast<int>(std::lround(sound::kSampleRate * plan.shift));
        ctx.resampler = ctx.sdl->SDL_NewAudioStream(AUDIO_S16SYS, 1, from, AUDIO_S16SYS, 1, sound::kSampleRate);
        if (ctx.resampler) ctx.shift = static_cast<double>(from) / sound::kSampleRate;
      }
      ctx.stream = &stream_;
      ctx.epoch = epoch;
      ctx.base = stream_.WritePos();
      ctx.markValues = &markValues;
      ctx.reported.assign(markValues.size(), false);
      ctx.queued = queued;
      ctx.firstSoundSeen = &firstSoundSeen;
      ctx.firstSoundMs = &timing.firstSoundMs;
      const QByteArray utf8 = ssml.toUtf8();
      tlsContext = &ctx;
      Espeak().espeak_Synth(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                   espeakSSML | espeakCHARS_UTF8, nullptr, nullptr);
      tlsContext = nullptr;
      if (ctx.resampler) {
        if (!ctx.aborted && (ctx.sdl->SDL_AudioStreamFlush(ctx.resampler) != 0 || !DrainResampler(ctx)))
          ctx.aborted = true;
        ctx.sdl->SDL_FreeAudioStream(ctx.resampler);
        ctx.resampler = nullptr;
      }
      if (!ctx.aborted) {
        FlushDue(ctx, true);
        // Marks espeak-ng did not report stand at the end of the segment.
        for (std::size_t i = 0; i < markValues.size() && !ctx.aborted; ++i) {
          if (!ctx.reported[i] && !stream_.AddMark(markValues[i], epoch)) ctx.aborted = true;
        }
      }
      timing.samples += ctx.samples;
      if (ctx.aborted) {
        ok = false;
        break;
      }
    }
    pending.clear();
  };

  for (const TagItem& item : ParseTaggedText(text)) {
    if (!ok) break;
    switch (item.kind) {
      case TagItem::Kind::Text:
      case TagItem::Kind::Mark:
        pending.push_back(item);
        break;
      case TagItem::Kind::Speed:
        flush();
        rate_ = item.value;
        break;
      case TagItem::Kind::Pitch:
        flush();
        pitchHz_ = item.value;
        break;
      case TagItem::Kind::Pause: {
        flush();
        const int ms = std::clamp(item.value, 0, kMaxPauseMs);
        const auto count = static_cast<std::size_t>(static_cast<long long>(ms) * sound::kSampleRate / 1000);
        ok = ok && stream_.AppendSilence(count, epoch);
        break;
      }
    }
  }
  flush();
  timing.synthesisMs = MsSince(start);
  std::lock_guard lock(timingMutex_);
  timing_ = timing;
}

cst_voice* SpeechEngine::FliteVoice(const VoiceMode& mode) {
  std::string error;
  cst_voice* voice = fliteapi::Voice(mode.fliteVoice, &error);
  if (!voice) {
    if (fliteFailures_.insert(mode.fliteVoice).second) {
      std::fprintf(stderr, "vantolo: flite voice %s: %s\n", mode.fliteVoice.c_str(), error.c_str());
    }
    return nullptr;
  }
  if (fliteReady_.insert(mode.fliteVoice).second) {
    const fliteapi::Functions& f = *fliteapi::Process();
    fliteOwnMean_[mode.fliteVoice] =
        f.feat_present(voice->features, "int_f0_target_mean") ? f.feat_float(voice->features, "int_f0_target_mean") : 0;
    // A voice that draws its intonation from accent shapes ignores the target mean:
    // its own parameters without them follow the pitch asked for.
    if (f.feat_present(voice->features, "cg_db")) {
      const cst_cg_db* db = f.val_cg_db(f.feat_val(voice->features, "cg_db"));
      if (db && db->spamf0) {
        auto* own = new cst_cg_db(*db);  // lives as long as the voice
        own->spamf0 = 0;
        f.feat_set(voice->features, "cg_db", f.cg_db_val(own));
      }
    }
    cst_audio_streaming_info* asi = f.new_audio_streaming_info();
    asi->asc = &FliteStreamCallback;
    asi->min_buffsize = 256;
    f.feat_set(voice->features, "streaming_info", f.audio_streaming_info_val(asi));
    fliteStreaming_[mode.fliteVoice] = asi;
  }
  return voice;
}

bool SpeechEngine::SynthesizeFlite(const VoiceMode& mode, const Segment& segment, std::uint64_t epoch,
                                   Clock::time_point queued, SynthesisTiming& timing, bool& firstSoundSeen) {
  cst_voice* voice = FliteVoice(mode);
  if (!voice) {
    // Without the voice the words are silent, but every mark is still reached.
    for (const SpeechToken& t : segment.tokens) {
      if (t.kind == SpeechToken::Kind::Mark && !stream_.AddMark(t.mark, epoch)) return false;
    }
    return true;
  }
  const fliteapi::Functions& f = *fliteapi::Process();
  const FlitePlan plan = PlanFlite(mode, rate_, pitchHz_);
  f.feat_set_float(voice->features, "duration_stretch", static_cast<float>(plan.stretch));
  // Without a pitch asked for, the voice's own.
  const float mean = plan.f0Mean > 0 ? static_cast<float>(plan.f0Mean) : fliteOwnMean_[mode.fliteVoice];
  if (mean > 0) {
    f.feat_set_float(voice->features, "int_f0_target_mean", mean);
  } else if (f.feat_present(voice->features, "int_f0_target_mean")) {
    f.feat_remove(voice->features, "int_f0_target_mean");
  }
  cst_audio_streaming_info* asi = fliteStreaming_[mode.fliteVoice];

  // Sentence by sentence: each is heard while the next is synthesised. Marks after
  // the last word of a sentence open the next one, so that they sound when its
  // first word begins, as they do inside a sentence.
  std::size_t i = 0;
  bool firstSentence = true;
  bool cutShort = false;  // the sentence before ended inside a sentence of the text
  const std::vector<SpeechToken>& tokens = segment.tokens;
  while (i < tokens.size()) {
    FliteSentence sentence;
    std::vector<std::pair<std::size_t, int>> marks;
    const QString* lastWord = nullptr;
    const std::size_t most = firstSentence ? kMaxFirstWords : kMaxSentenceWords;
    for (; i < tokens.size(); ++i) {
      const std::size_t words = sentence.starts.size();
      if (lastWord && (EndsSentence(*lastWord) || words >= most ||
                       (firstSentence && words >= kFirstClauseWords && EndsClause(*lastWord)))) {
        break;
      }
      const SpeechToken& t = tokens[i];
      if (t.kind == SpeechToken::Kind::Mark) {
        marks.emplace_back(sentence.starts.size(), t.mark);
        continue;
      }
      if (!sentence.text.empty()) sentence.text += ' ';
      sentence.starts.push_back(sentence.text.size());
      AppendAscii(sentence.text, t.text);
      lastWord = &t.text;
    }
    if (sentence.starts.empty()) {
      for (const auto& m : marks) {
        if (!stream_.AddMark(m.second, epoch)) return false;
      }
      continue;
    }

    FliteContext ctx;
    ctx.flite = &f;
    ctx.sentence = &sentence;
    ctx.marks = &marks;
    ctx.wordGapSeconds = plan.wordGapSeconds;
    // Where a sentence of the text was cut, the next part goes on without flite's
    // silence ahead of it, so that the cut sounds like no more than a phrase break.
    ctx.trimLead = firstSentence || cutShort;
    firstSentence = false;
    cutShort = !EndsSentence(*lastWord);
    SynthContext& b = ctx.base;
    b.stream = &stream_;
    b.epoch = epoch;
    b.base = stream_.WritePos();
    b.queued = queued;
    b.firstSoundSeen = &firstSoundSeen;
    b.firstSoundMs = &timing.firstSoundMs;
    asi->userdata = &ctx;
    cst_utterance* utt = f.flite_synth_text(sentence.text.c_str(), voice);
    asi->userdata = nullptr;
    if (utt && !b.aborted) {
      const cst_wave* wave = f.utt_wave(utt);
      if (wave) ctx.rate = wave->sample_rate;
      if (!ctx.prepared) PrepareFlite(ctx, utt, ctx.rate);
      // A voice that did not stream hands over its sound whole.
      if (wave && ctx.fed < static_cast<std::size_t>(wave->num_samples) &&
          !FeedFlite(ctx, wave->samples + ctx.fed, static_cast<std::size_t>(wave->num_samples) - ctx.fed)) {
        b.aborted = true;
      }
    }
    if (utt) f.delete_utterance(utt);
    if (b.resampler) {
      if (!b.aborted && (b.sdl->SDL_AudioStreamFlush(b.resampler) != 0 || !DrainResampler(b))) b.aborted = true;
      b.sdl->SDL_FreeAudioStream(b.resampler);
      b.resampler = nullptr;
    }
    if (!b.aborted) {
      // Marks not yet due stand after the sound (or where it would have been).
      for (const auto& [pos, value] : ctx.markInputs) {
        b.due.emplace_back(std::min<std::uint64_t>(b.base + static_cast<std::uint64_t>(std::llround(static_cast<double>(pos) / b.shift)),
                                                   stream_.WritePos()),
                           value);
      }
      FlushDue(b, true);
    }
    timing.samples += b.samples;
    if (b.aborted) return false;
  }
  return true;
}

QString SpeechEngine::Phonemes(const VoiceMode& mode, const QString& taggedText) {
  QString result;
  RunSync([&] {
    std::vector<TagItem> pending;
    for (const TagItem& item : ParseTaggedText(taggedText)) {
      if (item.kind == TagItem::Kind::Text || item.kind == TagItem::Kind::Mark) pending.push_back(item);
    }
    for (const Segment& segment : BuildSegments(mode, pending)) {
      if (segment.voice.empty() || segment.flite || !EspeakReady()) continue;
      QString words;
      for (const SpeechToken& t : segment.tokens) {
        if (t.kind == SpeechToken::Kind::Word) words += (words.isEmpty() ? QString() : QStringLiteral(" ")) + t.text;
      }
      Espeak().espeak_SetVoiceByName(segment.voice.c_str());
      const QByteArray utf8 = words.toUtf8();
      const void* p = utf8.constData();
      while (p) {
        const char* phonemes = Espeak().espeak_TextToPhonemes(&p, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (phonemes) {
          if (!result.isEmpty()) result += u' ';
          result += QString::fromUtf8(phonemes);
        }
      }
    }
  });
  return result;
}

}  // namespace speechengine
