/*
 * Holds synthesised samples and marks until the sound output renders them, with one mutex guarding
 * both sides. Positions count samples over the whole stream: readPos_ covers what was played or
 * dropped, and adding the buffered count gives the write position. Writers pass the epoch they
 * work for; Stop raises it, so late writes of ended speech are refused.
 */
#include "platform/speechengine/speechstream.h"

#include <algorithm>

namespace speechengine {

SpeechStream::SpeechStream(MarkHandler onMark) : onMark_(std::move(onMark)) {}

std::uint64_t SpeechStream::Epoch() const {
  std::lock_guard lock(mutex_);
  return epoch_;
}

std::uint64_t SpeechStream::WritePos() const {
  std::lock_guard lock(mutex_);
  return readPos_ + samples_.size();
}

bool SpeechStream::Append(const std::int16_t* samples, std::size_t count, std::uint64_t epoch) {
  std::lock_guard lock(mutex_);
  if (epoch != epoch_) return false;
  samples_.insert(samples_.end(), samples, samples + count);
  return true;
}

bool SpeechStream::AppendSilence(std::size_t count, std::uint64_t epoch) {
  std::lock_guard lock(mutex_);
  if (epoch != epoch_) return false;
  samples_.insert(samples_.end(), count, 0);
  return true;
}

bool SpeechStream::AddMark(int value, std::uint64_t epoch) {
  std::lock_guard lock(mutex_);
  if (epoch != epoch_) return false;
  marks_.push_back({readPos_ + samples_.size(), value});
  return true;
}

bool SpeechStream::AddMarkAt(std::uint64_t pos, int value, std::uint64_t epoch) {
  std::lock_guard lock(mutex_);
  if (epoch != epoch_) return false;
  // Keeps marks_ in ascending order, since Render looks only at the front. With readPos_ 1000, 500
  // samples buffered and the last mark at 1200, a request for 1100 becomes 1200 and one for 1700
  // becomes 1500.
  pos = std::min(pos, readPos_ + samples_.size());
  if (!marks_.empty()) pos = std::max(pos, marks_.back().pos);
  pos = std::max(pos, readPos_);
  marks_.push_back({pos, value});
  return true;
}

bool SpeechStream::WaitForRoom(std::size_t maxBuffered, std::uint64_t epoch) {
  std::unique_lock lock(mutex_);
  // The epoch test lets Stop release a waiting writer, which then gets false.
  room_.wait(lock, [&] { return epoch != epoch_ || samples_.size() <= maxBuffered; });
  return epoch == epoch_;
}

std::uint64_t SpeechStream::Stop() {
  std::uint64_t epoch;
  {
    std::lock_guard lock(mutex_);
    // Dropped samples count as read, so positions never run backwards.
    readPos_ += samples_.size();
    samples_.clear();
    marks_.clear();
    epoch = ++epoch_;
  }
  room_.notify_all();
  return epoch;
}

void SpeechStream::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool SpeechStream::Paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

std::size_t SpeechStream::Buffered() const {
  std::lock_guard lock(mutex_);
  return samples_.size();
}

std::size_t SpeechStream::PendingMarks() const {
  std::lock_guard lock(mutex_);
  return marks_.size();
}

std::size_t SpeechStream::Render(std::int32_t* out, std::size_t frames, std::uint64_t outputFrame) {
  std::size_t n = 0;
  fired_.clear();
  {
    std::lock_guard lock(mutex_);
    // A pause holds back marks too, even those already due.
    if (paused_) return 0;
    n = std::min(frames, samples_.size());
    for (std::size_t i = 0; i < n; ++i) out[i] += samples_[i];
    const std::uint64_t start = readPos_;
    samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(n));
    readPos_ += n;
    // A mark is due once the play position has reached it.
    while (!marks_.empty() && marks_.front().pos <= readPos_) {
      const PendingMark& m = marks_.front();
      // With start 1000 and outputFrame 48000, a mark at 1200 is reported at frame 48200.
      const std::uint64_t at = m.pos > start ? m.pos - start : 0;
      fired_.push_back({m.value, epoch_, m.pos, outputFrame + at});
      marks_.pop_front();
    }
  }
  if (n > 0) room_.notify_all();
  // The handler runs after the lock is released, so it can call back into the stream.
  if (onMark_) {
    for (const MarkEvent& e : fired_) onMark_(e);
  }
  return n;
}

}  // namespace speechengine
