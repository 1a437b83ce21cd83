/*
 * Judges each line of a lesson text by its position, in groups of three: Japanese, English,
 * record. CheckFormat runs JudgeLine over the lines and counts the failed marks; JudgeLine picks
 * the role and calls the matching test. The tests work on encoded bytes, since the difference
 * between single-byte and double-byte characters is what decides.
 */
#include "editor/formatcheck.h"

#include "lesson/lesson.h"
#include "shared/textrules.h"

QString FormatMarkText(TFormatMark mark) {
  switch (mark) {
    case TFormatMark::JapaneseOk: return QStringLiteral("○ 和文");
    case TFormatMark::JapaneseBad: return QStringLiteral("× 和文");
    case TFormatMark::EnglishOk: return QStringLiteral("○ 英文");
    case TFormatMark::EnglishBad: return QStringLiteral("× 英文");
    case TFormatMark::RecordOk: return QStringLiteral("○ 記録");
    case TFormatMark::RecordBad: return QStringLiteral("× 記録");
  }
  // Reached only by a value outside the enumerators.
  return QString();
}

bool IsFailedMark(TFormatMark mark) {
  // A new failing mark has to be added here, or CheckFormat will not count it.
  return mark == TFormatMark::JapaneseBad || mark == TFormatMark::EnglishBad || mark == TFormatMark::RecordBad;
}

bool IsJapaneseLine(std::string_view line) {
  // Trimming takes bytes up to 0x20 only; no double-byte character is ever cut.
  return HasDoubleByteChar(textrules::Trim(line));
}

bool IsEnglishLine(std::string_view line) {
  const std::string_view trimmed = textrules::Trim(line);
  // A line of blanks trims to nothing and fails, so the English sentence cannot be left out.
  return !trimmed.empty() && HasNoDoubleByteByte(trimmed);
}

// Empty lines fail here, although JudgeLine accepts them as a record; the line is not trimmed, so
// a line of blanks goes to IsPracticeRecord.
bool IsRecordLine(std::string_view line) { return !line.empty() && IsPracticeRecord(line); }

// Index 4 gives 4 % 3 = 1, the English line of the second problem. The role depends on position
// alone, so one extra line shifts the role of every line after it.
TFormatMark JudgeLine(std::size_t index, const TCheckedLine& line) {
  switch (index % 3) {
    case 0:
      return line.Encodable && IsJapaneseLine(line.Bytes) ? TFormatMark::JapaneseOk : TFormatMark::JapaneseBad;
    case 1:
      return line.Encodable && IsEnglishLine(line.Bytes) ? TFormatMark::EnglishOk : TFormatMark::EnglishBad;
    default:
      // Encodable has to be tested first: an unencodable line has empty Bytes and would otherwise
      // pass as a blank record.
      return line.Encodable && (line.Bytes.empty() || IsRecordLine(line.Bytes)) ? TFormatMark::RecordOk
                                                                                : TFormatMark::RecordBad;
  }
}

// Marks line up with the input by index, which lets the check column show them beside the text.
// Errors are counted by line, so one problem can add up to three.
TFormatResult CheckFormat(const std::vector<TCheckedLine>& lines) {
  TFormatResult result;
  result.Marks.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TFormatMark mark = JudgeLine(i, lines[i]);
    if (IsFailedMark(mark)) ++result.ErrorCount;
    result.Marks.push_back(mark);
  }
  return result;
}

QString FormatDescription() {
  return QStringLiteral(
      "書式　：　ひとつの問題は３行でひと組みです。 \r\n\r\n"
      "１行目：和文\r\n"
      "２行目：英文（１バイト文字（半角文字）のみ）\r\n"
      "３行目：練習の記録（問題作成時には改行のみでOKです。）\r\n\r\n\r\n"
      "具体例\r\n\r\n"
      "これはペンです。\r\n"
      "This is a pen.\r\n"
      "空白行　または　0,0,0,0,0 （問題作成時には改行のみの空白行でOKです。）");
}

QString ErrorCountText(int count) { return QStringLiteral("エラー数 ") + QString::number(count); }
