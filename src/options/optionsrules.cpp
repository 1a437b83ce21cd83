/*
 * Translates settings values into control positions and back, and works out what a voice combo box
 * shows, without touching a widget. Voice names are cut by CutAtCharBoundary, whether they come
 * from the combo box or from the first installed voice. AfterOptionsClosed works through the host
 * alone.
 */
#include "options/optionsrules.h"

#include "options/optionshost.h"
#include "shared/codepage.h"
#include "shared/textrules.h"

namespace options {

std::string CutAtCharBoundary(std::string_view bytes, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < bytes.size()) {
    // With maxBytes 15, fourteen single-byte characters followed by a double-byte one give next =
    // 16, so the cut stays at 14.
    const std::size_t next = end + codepage::CharLength(bytes, end);
    if (next > maxBytes) break;
    end = next;
  }
  return std::string(bytes.substr(0, end));
}

std::string StoredVoiceName(const QString& comboText) {
  return CutAtCharBoundary(codepage::FromUnicodeLossy(comboText), kVoiceNameBytes);
}

int FontItemIndex(int fontIndex) { return fontIndex == 0 ? 0 : 1; }

int MaskItemIndex(char16_t maskChar) {
  static const std::string dotted = codepage::FromUnicodeLossy(QString(QChar(kDottedMask)));
  return codepage::FromUnicodeLossy(QString(QChar(maskChar))) == dotted ? 0 : 1;
}

int FileListItemIndex(int fileListStyle) { return fileListStyle >= 0 && fileListStyle <= 3 ? fileListStyle : 1; }

char16_t MaskCharForItem(int itemIndex) { return itemIndex == 0 ? kDottedMask : kBlankMask; }

TVoiceListFill FillVoiceList(const std::vector<std::string>& installed, std::string_view stored) {
  TVoiceListFill fill;
  std::string current(stored);
  for (const std::string& name : installed) {
    // The text is set inside the loop, so an empty installed list leaves it empty even when a name
    // is stored.
    fill.Text = codepage::ToUnicode(textrules::Trim(current));
    fill.Items << codepage::ToUnicode(name);
    if (fill.Text.isEmpty()) {
      current = CutAtCharBoundary(installed.front(), kVoiceNameBytes);
      fill.StoredChanged = true;
      fill.Stored = current;
      // The text is what is stored, also when the first name had to be cut.
      fill.Text = codepage::ToUnicode(current);
    }
  }
  return fill;
}

void AfterOptionsClosed(IOptionsHost& host) {
  host.ApplySpeechSettings();
  host.RepaintDrill();
  if (host.Speech() != nullptr) host.EnableSpeechButtons();
}

}  // namespace options
