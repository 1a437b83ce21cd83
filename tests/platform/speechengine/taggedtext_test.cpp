/*
 * Feeds tagged strings to ParseTaggedText and compares the whole returned list, so order, kind,
 * value and text must all match. The helpers build the expected items, and the printer makes a
 * failed comparison readable.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/speechengine/taggedtext.h"

namespace speechengine {
// Has to sit in the namespace of TagItem, because GoogleTest finds it by argument-dependent
// lookup; elsewhere, failures would fall back to its generic output.
void PrintTo(const TagItem& item, std::ostream* os) {
  *os << "{" << static_cast<int>(item.kind) << "," << item.value << ",\"" << item.text.toStdString() << "\"}";
}
}  // namespace speechengine

namespace {

using speechengine::ParseTaggedText;
using speechengine::TagItem;
using K = TagItem::Kind;

TagItem T(const char* text) { return {K::Text, 0, QString::fromUtf8(text)}; }
TagItem Tag(K kind, int value) { return {kind, value, {}}; }

struct Case {
  const char* input;
  std::vector<TagItem> expected;
};

TEST(TaggedText, ParsesTagsAndTextRuns) {
  // Backslashes are doubled by C++ escaping, so the last input really starts with two: the first
  // stays text, the second opens the mark. The eleven-digit mark is clamped to the largest 32-bit
  // int.
  const Case cases[] = {
      {"", {}},
      {"Hello world", {T("Hello world")}},
      {"\\Pau=800\\\\Spd=120\\\\Pit=130\\\\Mrk=0\\This\\Mrk=1\\is",
       {Tag(K::Pause, 800), Tag(K::Speed, 120), Tag(K::Pitch, 130), Tag(K::Mark, 0), T("This"), Tag(K::Mark, 1), T("is")}},
      {"\\Mrk=4\\\\Mrk=10000\\", {Tag(K::Mark, 4), Tag(K::Mark, 10000)}},
      {"こ\\Mrk=1\\れ", {T("こ"), Tag(K::Mark, 1), T("れ")}},
      {"\\mrk=7\\x\\SPD=99\\", {Tag(K::Mark, 7), T("x"), Tag(K::Speed, 99)}},
      {"\\Mrk=-3\\", {Tag(K::Mark, -3)}},
      {"\\Mrk=99999999999\\", {Tag(K::Mark, 2147483647)}},
      // Not tags: kept as text.
      {"a\\b", {T("a\\b")}},
      {"\\Mrk=\\", {T("\\Mrk=\\")}},
      {"\\Mrk=12", {T("\\Mrk=12")}},
      {"\\=5\\", {T("\\=5\\")}},
      {"\\Mrk=1x\\", {T("\\Mrk=1x\\")}},
      // A well-formed tag of another name is dropped.
      {"one\\Vol=50\\two", {T("one"), T("two")}},
      {"\\\\Mrk=2\\", {T("\\"), Tag(K::Mark, 2)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTaggedText(QString::fromUtf8(c.input)), c.expected) << c.input;
  }
}

}  // namespace
