#include "options/optionsrules.h"

#include "options/optionshost.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "shared/textrules.h"

namespace options {

std::string CutAtCharBoundary(std::string_view bytes, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < bytes.size()) {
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

bool RefillUntypedPart(QString& displayText, int charPos, char16_t mask) {
  const qsizetype from = charPos < 1 ? 0 : charPos - 1;
  if (from >= displayText.size()) return false;
  for (qsizetype i = from; i < displayText.size(); ++i) displayText[i] = QChar(mask);
  return true;
}

const std::vector<QString>& SpeechToolButtons() {
  static const std::vector<QString> buttons = {
      QStringLiteral("ToolButton2"),  QStringLiteral("ToolButton5"),  QStringLiteral("ToolButton26"),
      QStringLiteral("ToolButton9"),  QStringLiteral("ToolButton21"), QStringLiteral("ToolButton22"),
      QStringLiteral("ToolButton24"), QStringLiteral("ToolButton33"), QStringLiteral("ToolButton34"),
      QStringLiteral("ToolButton35"), QStringLiteral("ToolButton40")};
  return buttons;
}

void AfterOptionsClosed(IOptionsHost& host, const TSettings& settings, char16_t rememberedMask) {
  host.ApplySpeechSettings();
  if (settings.MaskChar() != rememberedMask && !host.EnglishShown() && !host.DisplayText().isEmpty())
    RefillUntypedPart(host.DisplayText(), host.CharPos(), settings.MaskChar());
  host.RepaintDrill();
  if (host.Speech() == nullptr) return;
  for (const QString& name : SpeechToolButtons())
    if (!host.ToolButtonEnabled(name)) host.EnableToolButton(name);
}

}  // namespace options
