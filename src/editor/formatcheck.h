#pragma once
// The editor's format check: every line of a text judged by its place in a problem
// (Japanese sentence, English sentence, practice record) on the bytes the file would hold.

#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

// The mark a line gets. Its role is its index mod 3.
enum class TFormatMark : unsigned char {
  JapaneseOk,
  JapaneseBad,
  EnglishOk,
  EnglishBad,
  RecordOk,
  RecordBad,
};

// "○ 和文", "× 和文", "○ 英文", "× 英文", "○ 記録", "× 記録".
QString FormatMarkText(TFormatMark mark);
bool IsFailedMark(TFormatMark mark);

// After trimming blanks (codes 1 to 32) the line is not empty and holds a double-byte character.
bool IsJapaneseLine(std::string_view line);
// After trimming blanks the line is not empty and holds single-byte characters only.
bool IsEnglishLine(std::string_view line);
// Five items by the comma-text rule, each a 32-bit integer.
bool IsRecordLine(std::string_view line);

// One line as the check sees it: its code page 932 bytes, or none when the line holds a
// character the code page cannot hold (such a line cannot be written and fails its role).
struct TCheckedLine {
  std::string_view Bytes;
  bool Encodable = true;
};

struct TFormatResult {
  std::vector<TFormatMark> Marks;  // one per line
  int ErrorCount = 0;
};

// The mark of line index (counted from 0).
TFormatMark JudgeLine(std::size_t index, const TCheckedLine& line);
// Marks every line and counts the failed ones.
TFormatResult CheckFormat(const std::vector<TCheckedLine>& lines);

// The format description the editor shows on request.
QString FormatDescription();

// Status text of the last check: "エラー数 " and the count.
QString ErrorCountText(int count);
