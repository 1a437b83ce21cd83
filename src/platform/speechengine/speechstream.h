#pragma once
// The speech voice of the mixer: a queue of synthesised samples with the
// bookmarks placed between them. The synthesis thread appends; the sound output
// pulls, and a bookmark is raised when the sample that follows it is played.
// Stopping empties the queue at once and moves to a new epoch: whatever a
// producer of an older epoch still hands in is dropped.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/sound/audiomixer.h"

namespace speechengine {

struct MarkEvent {
  int value = 0;
  std::uint64_t epoch = 0;
  std::uint64_t streamPos = 0;    // sample position in the speech stream
  std::uint64_t outputFrame = 0;  // frame of the sound output at which it played
};

class SpeechStream : public sound::ISpeechSource {
 public:
  using MarkHandler = std::function<void(const MarkEvent&)>;

  // `onMark` is called on the thread that renders, outside the stream's lock.
  explicit SpeechStream(MarkHandler onMark);

  // --- producer side ---
  std::uint64_t Epoch() const;
  // The position the next appended sample gets.
  std::uint64_t WritePos() const;
  // Each returns false (and does nothing) when `epoch` is no longer current.
  bool Append(const std::int16_t* samples, std::size_t count, std::uint64_t epoch);
  bool AppendSilence(std::size_t count, std::uint64_t epoch);
  // A mark at the current write position.
  bool AddMark(int value, std::uint64_t epoch);
  // A mark at an earlier or the current write position (not before marks already added).
  bool AddMarkAt(std::uint64_t pos, int value, std::uint64_t epoch);
  // Blocks while more than `maxBuffered` samples wait to be played; false when
  // the epoch changed meanwhile.
  bool WaitForRoom(std::size_t maxBuffered, std::uint64_t epoch);

  // --- control ---
  // Drops every queued sample and mark and starts a new epoch, which it returns.
  std::uint64_t Stop();
  // While paused the stream adds nothing to the output and keeps its place.
  void SetPaused(bool paused);
  bool Paused() const;

  // Samples and marks still waiting to be played.
  std::size_t Buffered() const;
  std::size_t PendingMarks() const;

  // --- consumer side ---
  std::size_t Render(std::int32_t* out, std::size_t frames, std::uint64_t outputFrame) override;

 private:
  struct PendingMark {
    std::uint64_t pos;
    int value;
  };

  MarkHandler onMark_;
  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::deque<std::int16_t> samples_;
  std::deque<PendingMark> marks_;
  std::uint64_t readPos_ = 0;  // position of samples_.front()
  std::uint64_t epoch_ = 1;
  bool paused_ = false;
  std::vector<MarkEvent> fired_;  // used by Render only
};

}  // namespace speechengine
