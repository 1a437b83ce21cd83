/*
 * Decides whether file bytes are UTF-8 or code page 932, turns them into code page 932 lines, and
 * builds file bytes from such lines again. Decode calls DetectEncoding, records mark and line
 * breaks in the form, and keeps the UTF-8 source lines beside the converted ones. Encode needs
 * that same form and those source lines, because it compares the two by index to find unchanged
 * lines. For code page 932 the source lines stay empty and output uses CR LF.
 */
#include "shared/textform.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <vector>

#include "shared/codepage.h"

namespace textform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Text shorter than three bytes yields a shorter substr and simply does not match.
bool HasMark(std::string_view bytes) { return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark; }

// The text a reader sees: a NUL byte ends it.
std::string_view UpToNul(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// How typical a character is of a Japanese lesson or an English text. Text misread in
// the wrong encoding turns into rare symbols, stray Latin letters beside kana, or
// half-width katakana glued to English words.
int CharScore(char32_t c, char32_t before, char32_t after) {
  // The neighbours decide the doubtful ranges. UTF-8 "café" read as code page 932 ends in two
  // half-width katakana: the first follows "f" and scores -1, the second scores 1, so the mean is
  // 0. Read as UTF-8, the accented letter beside "f" scores 1 and UTF-8 wins.
  const bool besideLetter = IsAsciiLetter(before) || IsAsciiLetter(after);
  if (c >= 0x3041 && c <= 0x30FF) return 2;                                    // hiragana, katakana
  if (c >= 0x4E00 && c <= 0x9FFF) return 1;                                    // ideographs
  if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFEF)) return 1;
  if (c >= 0xFF61 && c <= 0xFF9F) return besideLetter ? -1 : 1;                // half-width katakana
  if (c >= 0x00C0 && c <= 0x024F) return besideLetter ? 1 : -1;                // accented Latin letters
  if (c >= 0x2010 && c <= 0x206F) return 1;                                    // dashes, quotes, ellipsis
  if (c >= 0x00A0 && c <= 0x00BF) return 0;                                    // Latin-1 signs
  if ((c >= 0x0370 && c <= 0x04FF) || (c >= 0x2190 && c <= 0x25FF)) return 0;  // Greek, Cyrillic, arrows, boxes
  if (c == 0xFFFD) return -4;
  return -1;
}

// Mean score of the non-ASCII characters of text.
double Plausibility(const QString& text) {
  // UCS-4 makes a surrogate pair one character, so it is scored once and neighbours are whole
  // characters.
  const std::vector<char32_t> chars = [&] {
    const QList<uint> ucs4 = text.toUcs4();
    return std::vector<char32_t>(ucs4.begin(), ucs4.end());
  }();
  long total = 0;
  long counted = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] < 0x80) continue;
    // The text's edges count as blanks, so they never make a neighbouring letter.
    const char32_t before = i > 0 ? chars[i - 1] : U' ';
    const char32_t after = i + 1 < chars.size() ? chars[i + 1] : U' ';
    total += CharScore(chars[i], before, after);
    ++counted;
  }
  // A mean, not a sum: the two readings of the same bytes hold different numbers of characters.
  // Without non-ASCII characters it is 0, which also avoids dividing by zero.
  return counted == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(counted);
}

// Failure gives an empty string, just as an empty line may, so callers must look at ok.
std::string ToCp932Lossless(const std::string& utf8, bool& ok) {
  const auto converted = codepage::FromUnicode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  ok = converted.has_value();
  return converted.value_or(std::string());
}

// With two lines, an LF form and no final break this gives "a\nb"; with no lines, only the mark,
// if the form has one.
std::string EncodeUtf8(const TTextForm& form, const textrules::Lines& lines, const textrules::Lines& sourceLines) {
  std::string out;
  if (form.ByteOrderMark) out += kByteOrderMark;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool same = false;
    if (i < sourceLines.size()) {
      bool ok = false;
      // The conversion runs first and sets ok. Without the test of ok, an unconvertible source
      // line would give an empty string and match a line that has been emptied.
      same = ToCp932Lossless(sourceLines[i], ok) == lines[i] && ok;
    }
    // An unchanged line keeps the file's own bytes: several UTF-8 characters share one
    // code page 932 character, and converting back would pick one of them.
    if (same) {
      out += sourceLines[i];
    } else {
      const QByteArray utf8 = codepage::ToUnicode(lines[i]).toUtf8();
      out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    if (form.FinalLineEnd || i + 1 < lines.size()) out += form.LineEnd;
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  // The bound check refuses a sequence cut off by the end of the bytes.
  auto cont = [&](std::size_t p) { return p < n && (static_cast<unsigned char>(bytes[p]) & 0xC0) == 0x80; };
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    char32_t min;
    char32_t c;
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed U+10FFFF, so neither
    // is accepted as a lead byte.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, min = 0x80, c = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, min = 0x800, c = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, min = 0x10000, c = b & 0x07u;
    } else {
      return false;
    }
    for (std::size_t k = 1; k < len; ++k) {
      if (!cont(i + k)) return false;
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    }
    // min catches the overlong forms that the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800. ED A0 80 decodes to 0xD800, a surrogate.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

TEncoding DetectEncoding(std::string_view bytes) {
  bytes = UpToNul(bytes);
  // A mark before malformed UTF-8 does not count; the mark's bytes then remain part of the first
  // line.
  if (HasMark(bytes)) return IsValidUtf8(bytes) ? TEncoding::Utf8 : TEncoding::Cp932;
  const bool multiByte = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Pure ASCII goes to code page 932, so Decode passes its bytes on unconverted.
  if (!multiByte || !IsValidUtf8(bytes)) return TEncoding::Cp932;
  const QString asCp932 = codepage::ToUnicode(bytes);
  // Bytes that do not even convert are no code page 932 text.
  if (asCp932.contains(QChar(0xFFFD))) return TEncoding::Utf8;
  const QString asUtf8 = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Code page 932 text is almost never valid UTF-8 by chance, so a tie goes to UTF-8.
  return Plausibility(asCp932) > Plausibility(asUtf8) ? TEncoding::Cp932 : TEncoding::Utf8;
}

TDecoded Decode(std::string_view bytes) {
  TDecoded decoded;
  if (DetectEncoding(bytes) == TEncoding::Cp932) {
    // The form keeps its defaults, and SourceLines and BadLine stay empty.
    decoded.Lines = textrules::SplitLines(bytes);
    return decoded;
  }
  TTextForm& form = decoded.Form;
  form.Encoding = TEncoding::Utf8;
  form.ByteOrderMark = HasMark(bytes);
  std::string_view text = UpToNul(bytes);
  if (form.ByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // The first break stands for the whole file: "a\nb\r\n" gives LF, which Encode then puts after
  // every line. Without a break the default CR LF remains.
  const std::size_t brk = text.find_first_of("\r\n");
  if (brk != std::string_view::npos) {
    form.LineEnd = (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? "\r\n" : std::string(1, text[brk]);
  }
  // Empty text counts as ended, so lines later added to an empty file get a final break.
  form.FinalLineEnd = text.empty() || text.back() == '\r' || text.back() == '\n';

  decoded.SourceLines = textrules::SplitLines(text);
  decoded.Lines.reserve(decoded.SourceLines.size());
  for (std::size_t i = 0; i < decoded.SourceLines.size(); ++i) {
    bool ok = false;
    std::string line = ToCp932Lossless(decoded.SourceLines[i], ok);
    if (!ok) {
      // Only the first failing line is kept; later ones must not overwrite it.
      if (!decoded.BadLine) decoded.BadLine = i;
      // The lossy line keeps Lines and SourceLines equally long, so their indexes still match.
      line = codepage::FromUnicodeLossy(QString::fromUtf8(decoded.SourceLines[i].data(),
                                                          static_cast<qsizetype>(decoded.SourceLines[i].size())));
    }
    decoded.Lines.push_back(std::move(line));
  }
  return decoded;
}

std::string Encode(const TTextForm& form, const textrules::Lines& lines, const textrules::Lines& sourceLines) {
  // sourceLines and the form's other fields have no effect here.
  if (form.Encoding == TEncoding::Cp932) return textrules::JoinLinesCrLf(lines);
  return EncodeUtf8(form, lines, sourceLines);
}

std::string JoinAsRead(const TDecoded& decoded) {
  if (decoded.Form.Encoding == TEncoding::Cp932) return textrules::JoinLinesCrLf(decoded.Lines);
  std::string out(decoded.Form.ByteOrderMark ? kByteOrderMark : std::string_view());
  // SourceLines still hold characters that the lossy conversion may have replaced in Lines.
  out += textrules::JoinLinesCrLf(decoded.SourceLines);
  return out;
}

std::string UnconvertibleText(std::size_t lineIndex) {
  const QString text = QStringLiteral("\r\n\r\nShift-JIS で表せない文字があります。\r\n") + QString::number(lineIndex + 1) +
                       QStringLiteral(" 行目");
  return codepage::FromUnicodeLossy(text);
}

}  // namespace textform
