// Code page 932 both ways. Decoding any bytes and encoding the result gives the bytes
// back wherever they convert (except the rows where code page 932 holds the same
// character twice, which encode to one of the two), and the encoded text decodes to
// the same characters. Any UTF-16 text encodes, lossily or not, without crashing.

#include "fuzzsupport.h"
#include "shared/codepage.h"

namespace {

// Rows 0x87 (NEC specials), 0xED/0xEE (NEC-selected IBM extensions) and 0xFA-0xFC (IBM
// extensions) repeat characters found elsewhere.
bool HasTwiceHeldCharacters(std::string_view bytes) {
  for (std::size_t p = 0; p < bytes.size(); p += codepage::CharLength(bytes, p)) {
    const auto b = static_cast<unsigned char>(bytes[p]);
    if (b == 0x87 || b == 0xED || b == 0xEE || b >= 0xFA) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const QString decoded = codepage::ToUnicode(bytes);
  if (!decoded.contains(QChar(QChar::ReplacementCharacter))) {
    const std::optional<std::string> encoded = codepage::FromUnicode(decoded);
    FUZZ_CHECK(encoded.has_value());
    FUZZ_CHECK(codepage::ToUnicode(*encoded) == decoded);
    if (!HasTwiceHeldCharacters(bytes)) FUZZ_CHECK(*encoded == bytes);
    FUZZ_CHECK(codepage::FromUnicodeLossy(decoded) == *encoded);
  }

  const QString utf16(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
  qsizetype bad = -1;
  const std::optional<std::string> strict = codepage::FromUnicode(utf16, &bad);
  const std::string lossy = codepage::FromUnicodeLossy(utf16);
  FUZZ_CHECK(lossy.size() <= static_cast<std::size_t>(utf16.size()) * 2);
  if (strict) {
    FUZZ_CHECK(lossy == *strict);
    FUZZ_CHECK(codepage::FromUnicode(codepage::ToUnicode(*strict)) == strict);
  } else {
    FUZZ_CHECK(bad >= 0 && bad < utf16.size());
  }
  return 0;
}
