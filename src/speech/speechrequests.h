#pragma once
// What the main window reads aloud and in which order, decided from its state. The
// window only carries the plan out on the speech engine wrapper.

#include <QString>
#include <optional>
#include <string>

#include "shared/settings.h"

enum class TSpeechRequest {
  Current,       // the current problem by the read mode, or the Listen & Read text
  JapaneseLine,  // "和文読み上げ F3"
  EnglishLine,   // "英文読み上げ F4"
  JapaneseSample,
  EnglishSample,
};

// The main window's state that the decisions depend on.
struct TSpeechState {
  bool HasSpeech = false;          // there is a speech engine wrapper
  bool WritePage = true;           // "鍛錬 Write" is the active page
  TReadMode Mode = TReadMode::None;
  bool ReadAfterWaiting = false;   // a finished sentence waits to be read after its pause
  QString Japanese;                // the current problem's Japanese line
  std::string English;             // its English line (code page 932)
  std::string ReadText;            // the Listen & Read text (code page 932)
};

struct TSpoken {
  bool English = false;
  QString Text;
  friend bool operator==(const TSpoken&, const TSpoken&) = default;
};

struct TSpeechPlan {
  bool ShowUnavailable = false;  // the information box of a missing speech engine
  bool FlushWaiting = false;     // read the waiting sentence first, so this queues behind it
  bool StopFirst = false;        // stop what is being spoken
  bool LoadCharacter = false;    // load (and show) the character when none is loaded
  std::optional<TSpoken> Speak;
  friend bool operator==(const TSpeechPlan&, const TSpeechPlan&) = default;
};

TSpeechPlan PlanSpeech(TSpeechRequest request, const TSpeechState& state);
