// Reading texts: any file reads (or is refused), the caret searches hold for every
// caret, and the memo's display cuts give the text back.

#include "fuzzsupport.h"
#include "reading/caretreading.h"
#include "reading/displaylines.h"
#include "reading/readingtext.h"
#include "shared/codepage.h"

namespace {
class TQuietMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon, const QString&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Init();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const QString path = fuzzsupport::WriteFile(QStringLiteral("reading.txt"), bytes);
  TQuietMessenger messenger;
  std::string text;
  const TReadingLoad load = ReadReadingText(path, text, messenger);
  FUZZ_CHECK(load != TReadingLoad::Unreadable);
  // A double-byte character always refuses reading aloud; so does a UTF-8 text holding
  // a character code page 932 cannot hold, whose converted text may have none.
  if (FindDoubleByte(text) != std::string_view::npos) FUZZ_CHECK(load == TReadingLoad::DoubleByte);

  QString plain = codepage::ToUnicode(text);
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString crlf = caretreading::ToCrLf(plain);
  const int caret = size > 0 ? data[0] * 257 % (static_cast<int>(plain.size()) + 1) : 0;
  const int crlfCaret = caretreading::CaretToCrLf(plain, caret);
  FUZZ_CHECK(crlfCaret >= 0 && crlfCaret <= crlf.size());
  const int start = caretreading::FindWordStart(crlf, crlfCaret);
  FUZZ_CHECK(start >= 1 && start <= std::max<int>(crlfCaret, 1));
  (void)caretreading::TextFromCaret(crlf, crlfCaret);
  (void)caretreading::WordAtCaret(crlf, crlfCaret);

  const qsizetype limit = 2 + (size > 1 ? data[1] % 64 : 0);
  const displaylines::TDisplayText display = displaylines::Cut(plain, limit);
  FUZZ_CHECK(displaylines::Uncut(display.Shown, display.Cuts) == plain);
  FUZZ_CHECK(displaylines::UncutPosition(display.Shown.size(), display.Cuts) == plain.size());
  return 0;
}
