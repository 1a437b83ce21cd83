#include "shared/fsname.h"

#include <QStringDecoder>
#include <QStringList>

#include "shared/codepage.h"

namespace fsname {

namespace {

constexpr char16_t kRawFirst = 0xDC80;  // stands for the byte 0x80
constexpr char16_t kRawLast = 0xDCFF;   // and this one for 0xFF

bool IsRaw(QChar c) { return c.unicode() >= kRawFirst && c.unicode() <= kRawLast; }

bool IsUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

}  // namespace

QString FromNative(const QByteArray& bytes) {
  if (IsUtf8(bytes)) return QString::fromUtf8(bytes);
  QString out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += b < 0x80 ? QChar(b) : QChar(static_cast<char16_t>(kRawFirst + (b - 0x80)));
  }
  return out;
}

QByteArray ToNative(const QString& path) {
  QByteArray out;
  out.reserve(path.size());
  qsizetype start = 0;
  for (qsizetype i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsRaw(path[i])) continue;
    out += QStringView(path).mid(start, i - start).toUtf8();
    if (i < path.size()) out += static_cast<char>(0x80 + (path[i].unicode() - kRawFirst));
    start = i + 1;
  }
  return out;
}

bool HasRawBytes(const QString& path) {
  for (const QChar c : path)
    if (IsRaw(c)) return true;
  return false;
}

QString Display(const QString& path) {
  if (!HasRawBytes(path)) return path;
  // Name by name: the folders above a Shift-JIS name may well be UTF-8.
  QStringList names = path.split(QLatin1Char('/'));
  for (QString& name : names) {
    if (!HasRawBytes(name)) continue;
    const QByteArray bytes = ToNative(name);
    // Code page 932 holds no U+FFFD of its own: one in the result marks bytes it rejected.
    const QString sjis = codepage::ToUnicode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    name = sjis.contains(QChar(0xFFFD)) ? QString::fromUtf8(bytes) : sjis;
  }
  return names.join(QLatin1Char('/'));
}

}  // namespace fsname
