#pragma once
// Tagged speech text: plain text with control tags "\Spd=n\" (words per minute),
// "\Pit=n\" (pitch in Hz), "\Pau=n\" (n ms of silence) and "\Mrk=n\" (bookmark).
// Tags may follow one another directly; the text between them is spoken.

#include <QString>
#include <vector>

namespace speechengine {

struct TagItem {
  enum class Kind { Text, Speed, Pitch, Pause, Mark };
  Kind kind = Kind::Text;
  int value = 0;  // the tag's number (not for Text)
  QString text;   // the text to speak (Text only, never empty)

  bool operator==(const TagItem&) const = default;
};

// Splits tagged text into text runs and tags, in order. A tag is a backslash,
// letters, "=", an optional minus sign, digits and a closing backslash; the tag
// names are matched without regard to case. A well-formed tag of another name is
// dropped. A backslash that does not begin a well-formed tag is ordinary text.
// A number too large for an int is clamped.
std::vector<TagItem> ParseTaggedText(const QString& text);

}  // namespace speechengine
