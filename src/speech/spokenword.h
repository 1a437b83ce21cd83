#pragma once
// The word being heard: the bookmarks the character raises while it speaks, mapped to
// places in the text on screen, so that the word spoken now can be lit up. A bookmark
// is raised when the sound after it starts playing, so bookmark n means that the word
// (English) or the character (Japanese) after it is being heard.

#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "speech/uuagentclass.h"

// A stretch of the text on screen, in UTF-16 characters.
struct TSpokenSpan {
  int Start = 0;
  int Length = 0;
  friend bool operator==(const TSpokenSpan&, const TSpokenSpan&) = default;
};

// The items of a comma list (the rules that cut English text into words for its
// bookmarks) with their places in the text; a quoted item's place is inside its quotes.
struct TSpokenItem {
  QString Text;
  TSpokenSpan Span;
};
std::vector<TSpokenItem> CommaItems(const QString& text, int from = 0);

// Where the bookmarks of one spoken text fall in one text on screen.
class TSpokenWordMap {
 public:
  // joined: the text as the speech wrapper marked it (code page 932). shown: the text
  // on screen; starts: places where the spoken text may begin in it, tried in order.
  // Nothing when the spoken text is not found there.
  static std::optional<TSpokenWordMap> Build(bool english, const std::string& joined, const QString& shown,
                                             const std::vector<int>& starts);
  // What is being heard once bookmark n has been reached; nothing past the end.
  std::optional<TSpokenSpan> After(int bookmark) const;

 private:
  bool english_ = true;
  QString shown_;
  std::vector<TSpokenSpan> places_;  // per word (English) or character (Japanese), from 1
};

// Where a spoken text is on screen.
struct TSpokenTarget {
  int Place = 0;            // which text of the window (the window's own numbering)
  QString Shown;            // that text as it is now
  std::vector<int> Starts;  // where the spoken text may begin in it
};

// The window's half: it knows what is on screen and lights the word up.
class ISpokenWordDisplay {
 public:
  virtual ~ISpokenWordDisplay() = default;
  // Where a text queued for speech now is on screen; nothing for a text shown nowhere.
  virtual std::optional<TSpokenTarget> TargetFor(bool english) = 0;
  // Lights up span of the text at place; shown is that text as it was when its
  // speech was queued (a text replaced since is not lit).
  virtual void ShowSpokenWord(int place, const QString& shown, TSpokenSpan span) = 0;
  virtual void ClearSpokenWord() = 0;
};

// Follows the speech wrapper (queued texts, bookmarks, pause, resume, stop) and keeps
// the display's lit word on the word being heard.
class TSpokenWordTracker : public ISpeechProgress {
 public:
  explicit TSpokenWordTracker(ISpokenWordDisplay& display) : display_(display) {}

  void TextQueued(bool english, const std::string& joined) override;
  void BookmarkReached(int bookmarkId) override;
  void SpeechStopped(bool paused) override;
  void SpeechResumed(int bookmarkId) override;

 private:
  struct TQueued {
    std::optional<TSpokenWordMap> Map;
    TSpokenTarget Target;
  };
  void Light(const TQueued& text, int bookmark);

  ISpokenWordDisplay& display_;
  std::deque<TQueued> texts_;  // the front is being heard
};
