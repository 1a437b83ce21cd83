#pragma once
// What the benchmark programs share: the clock and its figures, and a drill on quiet
// fakes, drawing into a display when it has one.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "drill/drill.h"
#include "drill/drillview.h"
#include "drill/waveplayer.h"
#include "shared/messages.h"
#include "shared/settings.h"

namespace benchsupport {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
inline double MsSince(Clock::time_point t0) { return Ms(Clock::now() - t0); }

struct TTimings {
  double median, min, max;
  std::size_t count;
};

// The middle sample (the upper one of an even count), the least and the greatest.
inline TTimings Summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples.front(), samples.back(), samples.size()};
}

// The sample below which the fraction p of them lie; -1 without samples.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Runs f `runs` times and sums up the milliseconds each took.
template <typename F>
TTimings Measure(int runs, F f) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    ms.push_back(MsSince(start));
  }
  return Summarise(std::move(ms));
}

class TQuietPlayer : public IWavePlayer {
 public:
  explicit TQuietPlayer(bool filesExist) : filesExist_(filesExist) {}
  bool Exists(const QString&) const override { return filesExist_; }
  void Play(const QString&) override {}

 private:
  bool filesExist_;
};

// Swallows messages, or prints them when echo is set.
class TQuietMessenger : public IMessenger {
 public:
  bool echo = false;
  void ShowMessage(MsgIcon, const QString& text) override {
    if (echo) std::printf("message: %s\n", qPrintable(text));
  }
};

// Draws into view when there is one; no speech, no shuffling, the Japanese shown.
class TBenchHost : public IDrillHost {
 public:
  TDrillView* view = nullptr;
  bool englishShown = true;
  void PaintDrill() override {
    if (view) view->PaintDrill();
  }
  void DrawCheckedMark() override {
    if (view) view->DrawCheckedMark();
  }
  void DrawKeyError() override {
    if (view) view->DrawKeyError();
  }
  void DrawNextPrompt() override {
    if (view) view->DrawNextPrompt();
  }
  void DrawLastPrompt() override {
    if (view) view->DrawLastPrompt();
  }
  void DrawEdgeMessage(const QString& text) override {
    if (view) view->DrawEdgeMessage(text);
  }
  void RequestRepaint() override {
    if (view) view->update();
  }
  void SetStatusText(int, const QString&) override {}
  void SetCaption(const QString&) override {}
  void ClearReading() override {}
  bool EnglishShown() const override { return englishShown; }
  bool JapaneseShown() const override { return true; }
  bool SpeechAvailable() const override { return false; }
  bool ShuffleOrder() const override { return false; }
  bool ReadFirst() const override { return false; }
  bool ReadAfter() const override { return false; }
  bool HintButtonEnabled() const override { return true; }
  void SetHintButtonEnabled(bool) override {}
  void SpeakCurrent() override {}
  void SpeakJapaneseLine() override {}
  void SpeakEnglishLine() override {}
};

// The drill with its display of 900 x 160 shown, the sounds there to be played.
// settings: as the bench set them up; the view takes its font from them.
struct TShownDrill {
  TSettings& settings;
  TBenchHost host;
  TQuietMessenger messenger;
  TQuietPlayer player{true};
  TDrill drill{host, messenger, player, settings};
  TDrillView view{drill};

  explicit TShownDrill(TSettings& given) : settings(given) {
    host.view = &view;
    view.resize(900, 160);
    view.show();
    QCoreApplication::processEvents();
  }
};

}  // namespace benchsupport
