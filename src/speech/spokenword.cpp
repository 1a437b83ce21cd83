/*
 * Works out which stretch of the on-screen text to light while a text is being spoken. When a text
 * is queued, the tracker asks the display where it is shown and builds a map from it, a list of
 * spans in spoken order that a bookmark number indexes directly. Queued texts wait in a deque
 * whose front is the one being heard. Each bookmark looks up the front's map and lights a span or
 * clears the light, and the end bookmark moves on to the next text. Calls must therefore arrive in
 * the order of the speech itself.
 */
#include "speech/spokenword.h"

#include "shared/codepage.h"
#include "shared/textrules.h"

namespace {

// Code 0 is not a blank here, because CommaItems takes it as the end of the list.
bool Skipped(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// Characters that may stand between the characters of a Japanese text as spoken and
// as shown: the blanks and line breaks its pieces lose.
bool Dropped(QChar c) { return c.unicode() <= 32 || c.unicode() == 0x3000; }

// A rough word class of Japanese text, so that the light covers a word rather than
// one character: kanji, hiragana, katakana, letters and digits, other.
int Script(QChar c) {
  // The numbers are just compared for equality, apart from 0, which After never extends.
  const char16_t u = c.unicode();
  if ((u >= 0x4E00 && u <= 0x9FFF) || u == 0x3005 || u == 0x3006) return 1;
  if (u >= 0x3041 && u <= 0x309F) return 2;
  // The gap at U+30FB leaves the middle dot in class 0, so it parts two katakana words, while the
  // long vowel mark U+30FC stays inside one.
  if ((u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC || (u >= 0xFF66 && u <= 0xFF9F)) return 3;
  // Kanji and kana are letters to Qt as well, so this test has to follow the ranges above.
  if (c.isLetterOrNumber()) return 4;
  return 0;
}

}  // namespace

std::vector<TSpokenItem> CommaItems(const QString& text, int from) {
  std::vector<TSpokenItem> items;
  const int n = static_cast<int>(text.size());
  int p = std::max(from, 0);
  while (p < n && Skipped(text[p])) ++p;
  while (p < n && text[p].unicode() != 0) {
    TSpokenItem item;
    if (text[p] == QLatin1Char('"')) {
      ++p;
      item.Span.Start = p;
      // An opening quote that is never closed takes the rest of the text as its item.
      int end = n;
      while (p < n) {
        if (text[p] == QLatin1Char('"')) {
          // A doubled quote is one character in Text but two in Span: "a ""b""" gives 5 characters
          // of Text and a Span.Length of 7.
          if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
            item.Text += QLatin1Char('"');
            p += 2;
            continue;
          }
          end = p;
          ++p;
          break;
        }
        item.Text += text[p++];
      }
      item.Span.Length = std::min(end, n) - item.Span.Start;
    } else {
      item.Span.Start = p;
      while (p < n && text[p].unicode() > 32 && text[p] != QLatin1Char(',')) ++p;
      item.Span.Length = p - item.Span.Start;
      item.Text = text.mid(item.Span.Start, item.Span.Length);
    }
    items.push_back(std::move(item));
    while (p < n && Skipped(text[p])) ++p;
    // Blanks alone also part items. One comma is used up per round, so a,,b gives a, an empty item
    // and b. An unquoted item of length 0 arises just at a comma, so the loop still moves forward.
    if (p < n && text[p] == QLatin1Char(',')) {
      do {
        ++p;
      } while (p < n && Skipped(text[p]));
    }
  }
  return items;
}

// Tries the starts in order and takes the first at which the whole spoken text matches; a partial
// match counts for nothing.
std::optional<TSpokenWordMap> TSpokenWordMap::Build(bool english, const std::string& joined, const QString& shown,
                                                    const std::vector<int>& starts) {
  TSpokenWordMap map;
  map.english_ = english;
  map.shown_ = shown;
  if (english) {
    std::vector<QString> spoken;
    // BuildMarkedText cuts the same joined text with the same function, so word i here is the one
    // that follows bookmark i.
    for (const std::string& item : textrules::SplitCommaText(joined)) spoken.push_back(codepage::ToUnicode(item));
    if (spoken.empty()) return std::nullopt;
    for (const int start : starts) {
      const std::vector<TSpokenItem> items = CommaItems(shown, start);
      // The screen may show more words after the spoken ones; they are ignored.
      if (items.size() < spoken.size()) continue;
      bool same = true;
      for (std::size_t i = 0; same && i < spoken.size(); ++i) same = items[i].Text == spoken[i];
      if (!same) continue;
      for (std::size_t i = 0; i < spoken.size(); ++i) map.places_.push_back(items[i].Span);
      return map;
    }
    return std::nullopt;
  }
  const QString spoken = codepage::ToUnicode(joined);
  if (spoken.isEmpty()) return std::nullopt;
  for (const int start : starts) {
    std::vector<TSpokenSpan> places;
    int at = start;
    bool found = true;
    // Equality is tested before a blank is dropped, so a blank present in both texts matches
    // itself. Spoken 空が against 空, CR, LF, が gives places 0 and 3.
    for (const QChar c : spoken) {
      while (at < shown.size() && shown[at] != c && Dropped(shown[at])) ++at;
      if (at >= shown.size() || shown[at] != c) {
        found = false;
        break;
      }
      places.push_back({at, 1});
      ++at;
    }
    if (!found) continue;
    map.places_ = std::move(places);
    return map;
  }
  return std::nullopt;
}

std::optional<TSpokenSpan> TSpokenWordMap::After(int bookmark) const {
  // The last bookmark of a text of two words is 2, which equals the number of places, so nothing
  // is lit once the last word is over.
  if (bookmark < 0 || static_cast<std::size_t>(bookmark) >= places_.size()) return std::nullopt;
  TSpokenSpan span = places_[static_cast<std::size_t>(bookmark)];
  if (english_) return span;
  // Japanese: on to the end of the word that begins here.
  const int script = Script(shown_[span.Start]);
  if (script == 0) return span;
  // For 漢字を, bookmark 0 lights both kanji and bookmark 1 the second alone. A line break between
  // two places makes their positions non-adjacent and ends the word.
  for (std::size_t k = static_cast<std::size_t>(bookmark) + 1; k < places_.size(); ++k) {
    const TSpokenSpan next = places_[k];
    if (next.Start != span.Start + span.Length || Script(shown_[next.Start]) != script) break;
    span.Length += next.Length;
  }
  return span;
}

void TSpokenWordTracker::TextQueued(bool english, const std::string& joined) {
  // An entry is queued even when the text is not on screen; without it, the end bookmark of that
  // text would remove the entry of another.
  TQueued text;
  if (std::optional<TSpokenTarget> target = display_.TargetFor(english)) {
    text.Target = std::move(*target);
    text.Map = TSpokenWordMap::Build(english, joined, text.Target.Shown, text.Target.Starts);
  }
  texts_.push_back(std::move(text));
}

// A bookmark without a span puts the light out, so that the previous word does not stay lit.
void TSpokenWordTracker::Light(const TQueued& text, int bookmark) {
  const std::optional<TSpokenSpan> span = text.Map ? text.Map->After(bookmark) : std::nullopt;
  if (span)
    display_.ShowSpokenWord(text.Target.Place, text.Target.Shown, *span);
  else
    display_.ClearSpokenWord();
}

void TSpokenWordTracker::BookmarkReached(int bookmarkId) {
  // A bookmark can still arrive after a stop has emptied the queue.
  if (texts_.empty()) return;
  if (bookmarkId == kEndBookmark) {
    texts_.pop_front();
    display_.ClearSpokenWord();
    return;
  }
  Light(texts_.front(), bookmarkId);
}

void TSpokenWordTracker::SpeechStopped(bool paused) {
  if (!paused) {
    texts_.clear();
    display_.ClearSpokenWord();
    return;
  }
  // Pausing ends what was queued behind; a resume goes on with the last text queued.
  // The word stays lit where the learner stopped hearing.
  while (texts_.size() > 1) texts_.pop_front();
}

void TSpokenWordTracker::SpeechResumed(int bookmarkId) {
  while (texts_.size() > 1) texts_.pop_front();
  // Lights the word at once, without waiting for the character to raise the bookmark again.
  if (!texts_.empty()) Light(texts_.front(), bookmarkId);
}
