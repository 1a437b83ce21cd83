#pragma once
// The speech engine of the process: one worker thread that owns espeak-ng, flite and
// MeCab, synthesises speak requests one after another in call order and hands
// the samples and bookmarks to the speech stream, which the sound output plays.

#include <QString>
#include <atomic>
#include <set>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/audiomixer.h"
#include "platform/speechengine/speechstream.h"
#include "platform/speechengine/taggedtext.h"
#include "platform/speechengine/voicecatalog.h"

struct cst_voice_struct;
struct cst_audio_streaming_info_struct;

namespace speechengine {

class JapaneseReader;

// Figures of the last request synthesised, for measuring.
struct SynthesisTiming {
  double firstSoundMs = -1;  // from the speak call to the first synthesised sample in the stream
  double synthesisMs = 0;    // time spent synthesising
  std::size_t samples = 0;   // synthesised samples (pauses not counted)
};

// What espeak-ng reads first when it starts, checked without starting it: every
// phoneme file of `folder` is there and can be read, and phondata was made for the
// program's sample rate. Empty when all is well; else the file and the reason.
std::string CheckPhonemeData(const std::string& folder);

// The data folder espeak-ng reads, by its own rule: "espeak-ng-data" in the folder
// ESPEAK_DATA_PATH names, else that folder itself, else "espeak-ng-data" in the home
// folder, each when it is a folder; else "espeak-ng-data" beside its library.
std::string EspeakDataFolder(const char* dataPath, const char* home, const std::string& libraryFolder);

// The languages of the voices in espeak-ng's data folder, lower case, as espeak-ng
// lists them: every "language" line of the voice files below "voices" and "lang",
// leaving out the mbrola voices.
std::vector<std::string> EspeakLanguages(const std::string& folder);

class SpeechEngine {
 public:
  using MarkListener = std::function<void(const MarkEvent&)>;

  // The engine of the process, made on first use and kept until the process ends
  // (espeak-ng cannot be initialised a second time). nullptr when espeak-ng or its
  // phoneme data cannot be found; `error` then says why. Its worker, espeak-ng with
  // its phoneme data, flite and MeCab are loaded with the first request that needs them.
  static SpeechEngine* Instance(std::string* error = nullptr);

  // The voice modes of the installed voices, mode 1 first.
  const std::vector<VoiceMode>& Modes() const { return modes_; }

  SpeechStream& Stream() { return stream_; }
  // Plays the speech stream through `mixer` (nullptr: nowhere); the previous
  // mixer stops pulling it.
  void AttachOutput(sound::AudioMixer* mixer);

  // Queues a speak request of tagged text in the given mode; returns at once.
  // Speed and pitch tags hold on into the following requests.
  void Speak(const VoiceMode& mode, const QString& taggedText);
  // Ends what plays and drops everything queued, at once; marks of the ended
  // speech carry an older epoch from now on. Returns the new epoch.
  std::uint64_t StopAll();
  std::uint64_t Epoch() const { return stream_.Epoch(); }

  // Listeners are called on the thread that renders the sound. After
  // RemoveMarkListener returns, that listener is not called again.
  int AddMarkListener(MarkListener listener);
  void RemoveMarkListener(int id);

  // Speak requests not yet completely synthesised.
  std::size_t QueuedRequests() const;
  // Waits until every queued request is synthesised; false when the time ran out.
  bool WaitSynthesised(std::chrono::milliseconds timeout);

  // The phonemes (IPA) espeak-ng makes of the words the tagged text would be
  // spoken as; a switch of language shows as "(en)" and the like. Words a flite
  // mode speaks give none.
  QString Phonemes(const VoiceMode& mode, const QString& taggedText);

  SynthesisTiming LastTiming() const;
  // How long opening MeCab took when Japanese was first read, in ms (negative before
  // that or when it could not open).
  double MecabOpenMs() const { return mecabOpenMs_; }

  SpeechEngine(const SpeechEngine&) = delete;
  SpeechEngine& operator=(const SpeechEngine&) = delete;

 private:
  struct Task {
    bool speech = false;
    std::function<void()> run;
  };
  struct Segment;

  SpeechEngine();
  bool Start(std::string* error);
  // The worker starts with the first request, not with the engine.
  void StartWorker();
  void WorkerMain();
  void RunSync(std::function<void()> fn);
  void DispatchMark(const MarkEvent& e);

  // Worker thread only:
  void Synthesize(const VoiceMode& mode, const QString& text, std::uint64_t epoch,
                  std::chrono::steady_clock::time_point queued);
  std::vector<Segment> BuildSegments(const VoiceMode& mode, const std::vector<TagItem>& pending);
  JapaneseReader& Reader();
  bool SynthesizeSegment(const Segment& segment, std::uint64_t epoch);
  // flite speaks a segment sentence by sentence; false when stopped.
  bool SynthesizeFlite(const VoiceMode& mode, const Segment& segment, std::uint64_t epoch,
                       std::chrono::steady_clock::time_point queued, SynthesisTiming& timing, bool& firstSoundSeen);
  // The mode's voice, opened and made ready on first use; null when it cannot be.
  cst_voice_struct* FliteVoice(const VoiceMode& mode);

  SpeechStream stream_;
  std::vector<VoiceMode> modes_;

  mutable std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<Task> queue_;
  bool busyWithSpeech_ = false;
  std::thread worker_;

  std::mutex listenerMutex_;
  std::map<int, MarkListener> listeners_;
  int nextListener_ = 1;

  std::mutex outputMutex_;
  sound::AudioMixer* output_ = nullptr;

  std::once_flag workerStarted_;

  // Owned by the worker thread.
  // espeak-ng's phoneme data and buffers, loaded before its first synthesis; false
  // when that failed (its words are then silent).
  bool EspeakReady();
  std::once_flag espeakStarted_;
  bool espeakReady_ = false;
  std::string espeakFolder_;  // set by Start
  std::once_flag readerOpened_;
  std::unique_ptr<JapaneseReader> reader_;
  int rate_ = 175;   // words per minute
  int pitchHz_ = 0;  // 0: the voice's own pitch
  std::atomic<double> mecabOpenMs_{-1};
  std::set<std::string> fliteReady_, fliteFailures_;
  std::map<std::string, cst_audio_streaming_info_struct*> fliteStreaming_;
  std::map<std::string, float> fliteOwnMean_;  // the voice's target mean pitch as registered; 0: none

  mutable std::mutex timingMutex_;
  SynthesisTiming timing_;
};

}  // namespace speechengine
