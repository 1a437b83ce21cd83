#pragma once
// The main window's half of the word being heard: which of its texts a spoken text
// belongs to (the drill's Japanese sentence or English row on the Write page, the
// memo on the Listen & Read page) and the light on the word.

#include <memory>

#include "speech/spokenword.h"

class TfrmMain;

class TSpokenWordAdapter : public ISpokenWordDisplay {
 public:
  // The places of the window's texts.
  enum : int { kJapaneseRow = 1, kEnglishRow = 2, kMemo = 3 };

  // Follows the window's speech engine wrapper, when there is one.
  explicit TSpokenWordAdapter(TfrmMain& w);
  ~TSpokenWordAdapter() override;
  // Follows the wrapper now in FSpeech (after it has been made anew).
  void Attach();

  std::optional<TSpokenTarget> TargetFor(bool english) override;
  void ShowSpokenWord(int place, const QString& shown, TSpokenSpan span) override;
  void ClearSpokenWord() override;

  // The memo's lit word; empty when none.
  TSpokenSpan MemoSpan() const { return memoSpan_; }

 private:
  QString Current(int place) const;

  TfrmMain& w_;
  TSpokenWordTracker tracker_{*this};
  TSpokenSpan memoSpan_;
};
