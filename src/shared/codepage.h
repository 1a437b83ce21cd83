#pragma once
// Code page 932 (Shift-JIS) <-> UTF-16, through iconv.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace codepage {

// Lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsLeadByte(char c) { return IsLeadByte(static_cast<unsigned char>(c)); }

// Converts code page 932 bytes to UTF-16. A byte sequence that does not convert
// becomes U+FFFD; conversion never fails.
QString ToUnicode(std::string_view bytes);

// Converts UTF-16 to code page 932. Returns nullopt when a character cannot be
// held by the code page; *badIndex (when given) receives its UTF-16 index.
std::optional<std::string> FromUnicode(const QString& text, qsizetype* badIndex = nullptr);

// Appends the code page 932 bytes of text to out, up to the first character the code
// page cannot hold. Returns that character's UTF-16 index, or -1 when all of text converted.
qsizetype AppendFromUnicode(QStringView text, std::string& out);

// As FromUnicode, but a character the code page cannot hold becomes '?'.
// For texts that never go back to a user's file (speech, messages).
std::string FromUnicodeLossy(const QString& text);

// Byte length of the character starting at pos: 2 for a lead byte with a trail byte, else 1.
inline std::size_t CharLength(std::string_view bytes, std::size_t pos) {
  return (IsLeadByte(bytes[pos]) && pos + 1 < bytes.size()) ? 2 : 1;
}

}  // namespace codepage
