#pragma once
// The form of a lesson or reading file on disk. Files are code page 932 bytes; a file
// saved as UTF-8 by another editor is recognised, handed to the logic as code page 932
// lines, and written back in its own form, so the rest of the program sees bytes of
// one code page only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shared/textrules.h"

namespace textform {

enum class TEncoding { Cp932, Utf8 };

struct TTextForm {
  TEncoding Encoding = TEncoding::Cp932;
  bool ByteOrderMark = false;             // UTF-8 only: the file starts with EF BB BF
  std::string LineEnd = "\r\n";           // UTF-8 only: the file's first line break
  bool FinalLineEnd = true;               // UTF-8 only: the last line ends with a break
};

// True when bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The encoding of file bytes: UTF-8 when they carry the byte-order mark and are
// valid UTF-8, or when they are valid UTF-8 holding multi-byte sequences and read
// at least as plausibly as UTF-8 as they do as code page 932; code page 932 otherwise.
TEncoding DetectEncoding(std::string_view bytes);

struct TDecoded {
  TTextForm Form;
  textrules::Lines Lines;        // the text as code page 932 lines, by the line rules
  textrules::Lines SourceLines;  // UTF-8 only: the file's own lines, without the mark
  // UTF-8 only: 0-based index of the first line holding a character that code page
  // 932 cannot hold. Such a text must not be written back from Lines.
  std::optional<std::size_t> BadLine;
};

// Splits file bytes into lines in whichever encoding they are. For code page 932,
// Lines is exactly textrules::SplitLines(bytes).
TDecoded Decode(std::string_view bytes);

// The bytes of lines in form: code page 932 lines followed by CR LF each; UTF-8 with
// the form's mark and line break, where every line that still equals the conversion
// of its source line is written as the source line itself, byte for byte.
std::string Encode(const TTextForm& form, const textrules::Lines& lines, const textrules::Lines& sourceLines);

// The lines as they were read, in their own encoding, each followed by CR LF
// (the backup copy's rule); a UTF-8 file keeps its mark.
std::string JoinAsRead(const TDecoded& decoded);

// The message text, as code page 932 bytes, naming the 1-based line that holds a
// character code page 932 cannot hold.
std::string UnconvertibleText(std::size_t lineIndex);

}  // namespace textform
