/*
 * Reads files whole into bytes, within a size limit, and applies the shared rules for lines, comma
 * text, integers and blanks. ReadFileLines runs ReadFileBytes and passes the result to SplitLines;
 * the other functions work on strings alone and keep no state between calls. Scanning for breaks,
 * commas and blanks goes byte by byte, which works in code page 932 because trail bytes start at
 * 0x40.
 */
#include "shared/textrules.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "shared/codepage.h"
#include "shared/fsname.h"

namespace textrules {

// For example "a\r\n\nb" gives "a", an empty line and "b": CR LF is taken as one break, and the LF
// after it ends an empty line.
Lines SplitLines(std::string_view bytes) {
  Lines lines;
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  std::size_t start = 0;
  const std::size_t n = bytes.size();
  // After a final break start equals n, so no empty line is added.
  while (start < n) {
    std::size_t end = start;
    while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.emplace_back(bytes.substr(start, end - start));
    if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string JoinLinesCrLf(const Lines& lines) {
  // Sums the length first, two bytes per break included, so the result is allocated once.
  std::size_t total = 0;
  for (const auto& line : lines) total += line.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

QString TooLargeText() {
  return QStringLiteral("ファイルが大きすぎます。%1 MB を超えるファイルは読みこめません。").arg(kMaxTextFileBytes / (1024 * 1024));
}

// bytes is assigned only on success; each failing path leaves the caller's string as it was.
bool ReadFileBytes(const QString& path, std::string& bytes, QString* error, bool* tooLarge) {
  // Cleared first, so that after a failure the caller can tell a refused size from a system error.
  if (tooLarge) *tooLarge = false;
  auto refuse = [tooLarge, error] {
    if (tooLarge) *tooLarge = true;
    if (error) *error = TooLargeText();
    return false;
  };
  QFile file;
  if (fsname::HasRawBytes(path)) {
    // A name of bytes that are not UTF-8: opened by those bytes.
    const int fd = ::open(fsname::ToNative(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
      return false;
    }
    // With AutoCloseHandle the file owns the descriptor once opened and closes it on every later
    // return; until then it must be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      if (error) *error = file.errorString();
      return false;
    }
  } else {
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
      if (error) *error = file.errorString();
      return false;
    }
  }
  const qint64 size = file.size();
  if (size > kMaxTextFileBytes) return refuse();
  std::string data;
  if (size > 0) {
    data.resize(static_cast<std::size_t>(size));
    qint64 got = file.read(data.data(), size);
    if (got < 0) {
      if (error) *error = file.errorString();
      return false;
    }
    // A read may deliver less than the reported size; the unread tail would otherwise stay as NUL
    // bytes.
    data.resize(static_cast<std::size_t>(got));
  }
  // Devices and pipes report no size; read what they have, up to the limit.
  if (size == 0 && !file.atEnd()) {
    // Asking for one byte over the limit shows that there is too much without reading it all.
    const QByteArray rest = file.read(kMaxTextFileBytes + 1);
    if (rest.size() > kMaxTextFileBytes) return refuse();
    data.assign(rest.constData(), static_cast<std::size_t>(rest.size()));
  }
  bytes = std::move(data);
  return true;
}

bool ReadFileLines(const QString& path, Lines& lines, bool* tooLarge) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes, nullptr, tooLarge)) return false;
  lines = SplitLines(bytes);
  return true;
}

// For example a b,"c,""d""",,e gives five items: a, b, c,"d", an empty one and e.
std::vector<std::string> SplitCommaText(std::string_view text) {
  std::vector<std::string> items;
  const std::size_t n = text.size();
  auto isSkip = [&](std::size_t i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    return b >= 0x01 && b <= 0x20;
  };
  std::size_t p = 0;
  while (p < n && isSkip(p)) ++p;
  while (p < n && text[p] != '\0') {
    std::string item;
    if (text[p] == '"') {
      ++p;
      // A quoted item without a closing quote runs to the end of the text.
      while (p < n) {
        if (text[p] == '"') {
          if (p + 1 < n && text[p + 1] == '"') {
            item.push_back('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        // A double-byte character is copied whole: its trail byte may look like a quote.
        const std::size_t len = codepage::CharLength(text, p);
        item.append(text.substr(p, len));
        p += len;
      }
    } else {
      // Standing on a comma, this takes nothing and yields the empty item; the comma is stepped
      // over below, so the loop still advances.
      const std::size_t start = p;
      while (p < n && static_cast<unsigned char>(text[p]) > 0x20 && text[p] != ',') ++p;
      item.assign(text.substr(start, p - start));
    }
    items.push_back(std::move(item));
    while (p < n && isSkip(p)) ++p;
    if (p < n && text[p] == ',') {
      // Passes exactly one comma and the blanks after it. A second comma is left for the next
      // round, while a final comma leaves p at n and ends the loop.
      do {
        ++p;
      } while (p < n && isSkip(p));
    }
  }
  return items;
}

// The whole text must be the number: blanks, stray characters, a sign alone or a prefix alone give
// nullopt.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::size_t p = 0;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  if (p >= text.size()) return std::nullopt;
  bool hex = false;
  if (text[p] == '$' || text[p] == 'x' || text[p] == 'X') {
    hex = true;
    ++p;
  } else if (text[p] == '0' && p + 1 < text.size() && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
    hex = true;
    p += 2;
  }
  if (p >= text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16u : 10u) + digit;
    // Checked after every digit, so value is at most 0xFFFFFFFF before the next step and cannot
    // overflow 64 bits, however many digits follow.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    // Hexadecimal takes all 32 bits: $FFFFFFFF is -1.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Unsigned negation wraps within 32 bits: -$1 becomes 0xFFFFFFFF, which is -1.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  if (negative) {
    // The negative range reaches one further, to -2147483648. Negating in 64 bits matters because
    // 2147483648 does not fit in 32 signed bits.
    if (value > 0x80000000ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  }
  if (value > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

namespace {

// The bounds [b, e) of text without its blanks at either end.
template <typename Code>
std::pair<std::size_t, std::size_t> TrimBounds(std::size_t size, Code code) {
  // The second loop stops at b, so text of blanks only gives an empty range instead of crossing
  // bounds.
  std::size_t b = 0, e = size;
  while (b < e && code(b) <= 0x20u) ++b;
  while (e > b && code(e - 1) <= 0x20u) --e;
  return {b, e};
}

}  // namespace

// Returns a view into the caller's characters, which must outlive it. A full-width space is kept,
// as its bytes 81 40 both exceed 0x20.
std::string_view Trim(std::string_view text) {
  const auto [b, e] = TrimBounds(text.size(), [&](std::size_t i) { return static_cast<unsigned char>(text[i]) + 0u; });
  return text.substr(b, e - b);
}

QStringView Trim(QStringView text) {
  const auto [b, e] =
      TrimBounds(static_cast<std::size_t>(text.size()), [&](std::size_t i) { return text[static_cast<qsizetype>(i)].unicode() + 0u; });
  return text.mid(static_cast<qsizetype>(b), static_cast<qsizetype>(e - b));
}

// The unsigned cast matters: where char is signed, bytes from 0x80 up would be negative and be cut
// off as blanks.
std::string_view TrimRight(std::string_view text) {
  std::size_t e = text.size();
  while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(0, e);
}

}  // namespace textrules
