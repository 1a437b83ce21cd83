#include "shared/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace codepage {
namespace {

// iconv descriptors carry shift state and are not thread-safe; the speech worker
// converts too, so every conversion opens its own descriptor (cheap with glibc).
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

QString ToUnicode(std::string_view bytes) {
  QString result;
  if (bytes.empty()) return result;
  Converter conv("UTF-16LE", "CP932");
  if (!conv.valid()) {
    // Without the converter, show ASCII as is and everything else as U+FFFD.
    for (char c : bytes) result.append(static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar(0xFFFD));
    return result;
  }
  std::vector<char16_t> out(bytes.size() + 4);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char16_t);
    std::size_t rc = iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
    std::size_t produced = (out.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t);
    result.append(QStringView(out.data(), static_cast<qsizetype>(produced)));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: one undecodable character; skip it whole when it starts with a lead byte.
    std::size_t skip = (IsLeadByte(*in) && inLeft > 1) ? 2 : 1;
    if (skip == 2) {
      // Keep an ASCII trail byte that cannot belong to a character, e.g. a lead byte before a line break.
      unsigned char trail = static_cast<unsigned char>(in[1]);
      if (trail < 0x40) skip = 1;
    }
    result.append(QChar(0xFFFD));
    in += skip;
    inLeft -= skip;
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return result;
}

namespace {

// Converts text character by character into out. A character the code page cannot
// hold ends the conversion (false, *badIndex set) or, with replacement, becomes it.
bool Encode(const QString& text, std::string& out, qsizetype* badIndex, const char* replacement) {
  if (text.isEmpty()) return true;
  Converter conv("CP932", "UTF-16LE");
  if (!conv.valid()) return false;
  out.reserve(static_cast<std::size_t>(text.size()) * 2);
  const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    // Fast path: ASCII.
    if (data[i] < 0x80) {
      out.push_back(static_cast<char>(data[i]));
      ++i;
      continue;
    }
    const qsizetype len = (QChar::isHighSurrogate(data[i]) && i + 1 < n) ? 2 : 1;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(data + i));
    std::size_t inLeft = static_cast<std::size_t>(len) * sizeof(char16_t);
    char buf[8];
    char* outPtr = buf;
    std::size_t outLeft = sizeof(buf);
    if (iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
      if (!replacement) {
        if (badIndex) *badIndex = i;
        return false;
      }
      out += replacement;
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    } else {
      out.append(buf, static_cast<std::size_t>(outPtr - buf));
    }
    i += len;
  }
  return true;
}

}  // namespace

qsizetype AppendFromUnicode(QStringView text, std::string& out) {
  if (text.isEmpty()) return -1;
  Converter conv("CP932", "UTF-16LE");
  if (!conv.valid()) return 0;
  const std::size_t start = out.size();
  // Code page 932 takes at most two bytes per UTF-16 unit.
  out.resize(start + static_cast<std::size_t>(text.size()) * 2 + 8);
  char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
  std::size_t inLeft = static_cast<std::size_t>(text.size()) * sizeof(char16_t);
  char* outPtr = out.data() + start;
  std::size_t outLeft = out.size() - start;
  // iconv stops at the first character it cannot convert, with everything before it written.
  const std::size_t rc = iconv(conv.get(), &in, &inLeft, &outPtr, &outLeft);
  out.resize(static_cast<std::size_t>(outPtr - out.data()));
  if (rc != static_cast<std::size_t>(-1) && inLeft == 0) return -1;
  const auto done = reinterpret_cast<const char16_t*>(in) - reinterpret_cast<const char16_t*>(text.data());
  return static_cast<qsizetype>(done);
}

std::optional<std::string> FromUnicode(const QString& text, qsizetype* badIndex) {
  std::string result;
  const qsizetype bad = AppendFromUnicode(text, result);
  if (bad < 0) return result;
  if (badIndex) *badIndex = bad;
  return std::nullopt;
}

std::string FromUnicodeLossy(const QString& text) {
  // One pass: each character the code page cannot hold becomes '?'.
  std::string result;
  if (!Encode(text, result, nullptr, "?")) return std::string();
  return result;
}

}  // namespace codepage
