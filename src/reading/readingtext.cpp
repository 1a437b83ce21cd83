#include "reading/readingtext.h"

#include "shared/codepage.h"
#include "shared/textform.h"
#include "shared/textrules.h"

QString DoubleByteMessage() {
  return QStringLiteral(
      "ファイル中に２バイト文字が混在しています。\r\n２バイト文字を削除してから読みこみなおしてください。\r\n"
      "ここでは、英文しか読み上げできません。");
}

QString UnconvertibleMessage(std::size_t lineIndex) {
  return QStringLiteral("ファイル中に Shift-JIS で表せない文字があります。\r\n") + QString::number(lineIndex + 1) +
         QStringLiteral(" 行目");
}

std::size_t FindDoubleByte(std::string_view text) {
  // Scanning from the first byte, the first byte of a double-byte character met is its
  // lead byte; a lead byte without a trail byte at the very end counts as well.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (codepage::IsLeadByte(text[i])) return i;
  return std::string_view::npos;
}

TReadingLoad ReadReadingText(const QString& path, std::string& text, IMessenger& messenger) {
  std::string bytes;
  bool tooLarge = false;
  if (!textrules::ReadFileBytes(path, bytes, nullptr, &tooLarge)) {
    if (tooLarge) messenger.ShowMessage(MsgIcon::Error, path + QStringLiteral("\r\n") + textrules::TooLargeText());
    return TReadingLoad::Unreadable;
  }
  const textform::TDecoded decoded = textform::Decode(bytes);
  std::string joined = textrules::JoinLinesCrLf(decoded.Lines);
  if (decoded.BadLine) {
    // A UTF-8 text with a character the code page cannot hold is shown, never read aloud.
    messenger.ShowMessage(MsgIcon::Error, UnconvertibleMessage(*decoded.BadLine));
    text = std::string(textrules::TrimRight(joined));
    return TReadingLoad::DoubleByte;
  }
  const bool clean = FindDoubleByte(joined) == std::string_view::npos;
  if (!clean) messenger.ShowMessage(MsgIcon::Error, DoubleByteMessage());
  text = std::string(textrules::TrimRight(joined));
  return clean ? TReadingLoad::Clean : TReadingLoad::DoubleByte;
}
