#pragma once
// Turns marked Japanese text into the words espeak-ng should say: the text goes
// through MeCab, every morpheme is spoken by its pronunciation, and the marks of
// the characters inside a morpheme come together after the morpheme.

#include <QString>
#include <memory>
#include <vector>

#include "platform/speechengine/taggedtext.h"

struct mecab_t;

namespace speechengine {

struct SpeechToken {
  enum class Kind { Word, Mark };
  Kind kind = Kind::Word;
  QString text;        // Word: what to say
  bool latin = false;  // Word: a Latin word, for the English voice
  int mark = 0;        // Mark: the bookmark number

  bool operator==(const SpeechToken&) const = default;
};

// Full-width ASCII (U+FF01..U+FF5E) to ASCII and the ideographic space to a
// blank; every other character unchanged, so positions stay the same.
QString FoldFullWidth(const QString& text);

// True for a word of ASCII letters, digits, apostrophes and hyphens with at least one letter.
bool IsLatinWord(const QString& word);

class JapaneseReader {
 public:
  // Opens MeCab with the system dictionary (through /etc/mecabrc); not Ok when
  // MeCab cannot be loaded or its dictionary cannot be opened.
  JapaneseReader();
  ~JapaneseReader();
  JapaneseReader(const JapaneseReader&) = delete;
  JapaneseReader& operator=(const JapaneseReader&) = delete;

  bool Ok() const { return tagger_ != nullptr; }

  // `items` holds Text and Mark items only. Returns the words and marks in
  // speaking order. A mark standing after character k is placed after the
  // morpheme that holds character k; a mark before the first character before
  // the first word. Without MeCab every text run is one word, spoken as written.
  std::vector<SpeechToken> Read(const std::vector<TagItem>& items);

 private:
  mecab_t* tagger_ = nullptr;
};

}  // namespace speechengine
