#pragma once
// The byte-string rules every reader of lesson and text files shares.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textrules {

using Lines = std::vector<std::string>;

// Splits file bytes into lines: CR LF, a lone CR and a lone LF end a line; a NUL
// byte ends the text; a line break at the very end starts no further line.
Lines SplitLines(std::string_view bytes);

// Joins lines, each followed by CR LF.
std::string JoinLinesCrLf(const Lines& lines);

// The largest lesson or reading text read: no such text is sensibly longer, and
// reading a larger file would hold the program for a long time.
constexpr qint64 kMaxTextFileBytes = qint64{64} * 1024 * 1024;

// The message for a file refused by that limit.
QString TooLargeText();

// Reads a whole file as bytes. False when it cannot be opened or read, with the
// system's reason in *error (when given), or when it holds more than
// kMaxTextFileBytes (then *tooLarge is set, when given).
bool ReadFileBytes(const QString& path, std::string& bytes, QString* error = nullptr, bool* tooLarge = nullptr);

// Reads a file into lines by SplitLines. False as ReadFileBytes.
bool ReadFileLines(const QString& path, Lines& lines, bool* tooLarge = nullptr);

// Comma-text rule: items separated by commas; bytes 0x01-0x20 around an item are
// skipped and also end an unquoted item; a double-quoted item runs to its closing
// quote, a doubled quote standing for one; two commas give an empty item; a comma
// at the very end gives none; blanks only give no items.
std::vector<std::string> SplitCommaText(std::string_view text);

// Integer rule: optional sign, decimal digits within the 32-bit signed range; or
// hexadecimal digits after "$", "x", "X", "0x" or "0X" (up to 32 bits).
std::optional<std::int32_t> ParseInt(std::string_view text);

// Removes leading and trailing characters of code 0x20 or less: bytes of code page 932
// or UTF-16 units, one rule for both.
std::string_view Trim(std::string_view text);
QStringView Trim(QStringView text);
std::string_view TrimRight(std::string_view text);

}  // namespace textrules
