#pragma once
// Helpers of the speech platform tests: wave file bytes, loudness and pitch
// measures, and playing the engine's stream in virtual time.

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sound/audiomixer.h"
#include "platform/speechengine/speechengine.h"

namespace testkit {

// A PCM wave file of 16-bit samples (interleaved when channels > 1).
inline QByteArray WaveBytes(const std::vector<std::int16_t>& samples, int rate, int channels) {
  QByteArray out;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF)); };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.append("RIFF");
  u32(36 + dataBytes);
  out.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.append("data");
  u32(dataBytes);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

inline int PeakIn(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int peak = 0;
  to = std::min(to, s.size());
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

// Median fundamental frequency of the voiced frames, by autocorrelation.
inline double MedianPitchHz(const std::vector<std::int16_t>& pcm, int rate) {
  const std::size_t win = 800, hop = 400;
  const std::size_t minLag = static_cast<std::size_t>(rate / 450), maxLag = static_cast<std::size_t>(rate / 55);
  std::vector<double> found;
  for (std::size_t s = 0; s + win + maxLag < pcm.size(); s += hop) {
    double energy = 0;
    for (std::size_t i = 0; i < win; ++i) energy += double(pcm[s + i]) * pcm[s + i];
    if (energy / win < 1e6) continue;
    std::size_t best = 0;
    double bestR = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
      double c = 0, e2 = 0;
      for (std::size_t i = 0; i < win; i += 2) {
        c += double(pcm[s + i]) * pcm[s + i + lag];
        e2 += double(pcm[s + i + lag]) * pcm[s + i + lag];
      }
      const double r = c / std::sqrt(energy / 2 * e2 + 1);
      if (r > bestR) {
        bestR = r;
        best = lag;
      }
    }
    if (bestR > 0.6) found.push_back(double(rate) / double(best));
  }
  if (found.empty()) return 0;
  std::sort(found.begin(), found.end());
  return found[found.size() / 2];
}

// Plays the engine's speech stream through a manual sink, pulling by hand.
class VirtualPlayer {
 public:
  explicit VirtualPlayer(speechengine::SpeechEngine& engine) : engine_(engine) {
    engine_.StopAll();
    engine_.AttachOutput(&sink_.Mixer());
    listener_ = engine_.AddMarkListener([this](const speechengine::MarkEvent& e) {
      std::lock_guard lock(mutex_);
      marks_.push_back(e);
    });
  }
  ~VirtualPlayer() {
    engine_.RemoveMarkListener(listener_);
    engine_.StopAll();
    engine_.AttachOutput(nullptr);
  }

  // Pulls `frames` samples and keeps them.
  void Pull(std::size_t frames) {
    const auto got = sink_.Pull(frames);
    pcm_.insert(pcm_.end(), got.begin(), got.end());
  }
  // Waits until everything queued is synthesised, then plays it to the end.
  bool PlayToEnd() {
    if (!engine_.WaitSynthesised(std::chrono::seconds(30))) return false;
    while (engine_.Stream().Buffered() > 0 || engine_.Stream().PendingMarks() > 0) Pull(512);
    Pull(512);
    return true;
  }

  std::vector<speechengine::MarkEvent> Marks() const {
    std::lock_guard lock(mutex_);
    return marks_;
  }
  std::vector<int> MarkValues() const {
    std::vector<int> v;
    for (const auto& m : Marks()) v.push_back(m.value);
    return v;
  }
  // Output frame of the first mark of that value (asserting it exists is the caller's job).
  std::size_t FrameOf(int value) const {
    for (const auto& m : Marks()) {
      if (m.value == value) return static_cast<std::size_t>(m.outputFrame);
    }
    return SIZE_MAX;
  }
  const std::vector<std::int16_t>& Pcm() const { return pcm_; }

 private:
  speechengine::SpeechEngine& engine_;
  sound::ManualAudioSink sink_;
  int listener_ = 0;
  mutable std::mutex mutex_;
  std::vector<speechengine::MarkEvent> marks_;
  std::vector<std::int16_t> pcm_;
};

}  // namespace testkit
