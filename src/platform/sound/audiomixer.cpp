/*
 * Mixes a cue and a speech source into one 16-bit stream when a sink calls Render. Voices are
 * summed in a 32-bit scratch buffer and clamped at the end. The source and frame counter sit under
 * sourceMutex_, the cue under cueMutex_; Render takes them in that order.
 */
#include "platform/sound/audiomixer.h"

#include <algorithm>
#include <utility>

namespace sound {

void AudioMixer::SetSpeechSource(ISpeechSource* source) {
  std::lock_guard lock(sourceMutex_);
  source_ = source;
}

ISpeechSource* AudioMixer::SpeechSource() const {
  std::lock_guard lock(sourceMutex_);
  return source_;
}

void AudioMixer::SetWakeHandler(std::function<void()> wake) { wake_ = std::move(wake); }

void AudioMixer::Wake() {
  if (wake_) wake_();
}

void AudioMixer::PlayCue(std::shared_ptr<const Samples> cue) {
  if (cue && cue->empty()) cue.reset();
  // Runs before cueMutex_ is taken, so a slow wake handler does not hold up Render.
  if (cue) Wake();
  std::lock_guard lock(cueMutex_);
  cue_ = std::move(cue);
  cuePos_ = 0;
}

void AudioMixer::StopCue() { PlayCue(nullptr); }

bool AudioMixer::CuePlaying() const {
  std::lock_guard lock(cueMutex_);
  return cue_ != nullptr;
}

std::uint64_t AudioMixer::FramesRendered() const {
  std::lock_guard lock(sourceMutex_);
  return frames_;
}

void AudioMixer::Render(std::int16_t* out, std::size_t frames) {
  std::lock_guard sourceLock(sourceMutex_);
  if (scratch_.size() < frames) scratch_.resize(frames);
  std::fill_n(scratch_.begin(), frames, 0);
  {
    std::lock_guard cueLock(cueMutex_);
    if (cue_) {
      // With 512-frame blocks, a 1000-sample cue adds 512, then 488, and is released in that
      // second call.
      const std::size_t n = std::min(frames, cue_->size() - cuePos_);
      for (std::size_t i = 0; i < n; ++i) scratch_[i] += (*cue_)[cuePos_ + i];
      cuePos_ += n;
      if (cuePos_ >= cue_->size()) {
        cue_.reset();
        cuePos_ = 0;
      }
    }
  }
  // frames_ still counts the frames before out[0] here; it advances after the mix.
  if (source_) source_->Render(scratch_.data(), frames, frames_);
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(scratch_[i], INT16_MIN, INT16_MAX));
  }
  frames_ += frames;
}

Samples ManualAudioSink::Pull(std::size_t frames) {
  Samples out(frames);
  mixer_.Render(out.data(), frames);
  return out;
}

}  // namespace sound
