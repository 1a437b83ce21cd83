#pragma once
// What the options dialog decides, apart from its widgets: how its controls map to
// and from the settings fields, the voice lists, and what the main window does once
// the dialog has closed.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class IOptionsHost;

namespace options {

// Capacity in bytes of the stored voice names.
constexpr std::size_t kVoiceNameBytes = 15;

// The two mask characters: the dotted mask and the mask that shows nothing.
constexpr char16_t kDottedMask = u'\u30FB';  // "・"
constexpr char16_t kBlankMask = u'\u3000';   // "　"

// The longest start of bytes (code page 932) that fits into maxBytes without
// splitting a double-byte character.
std::string CutAtCharBoundary(std::string_view bytes, std::size_t maxBytes);

// A voice name typed or chosen in a combo box, as stored: code page 932, cut to 15 bytes.
std::string StoredVoiceName(const QString& comboText);

// Control positions from settings fields.
int FontItemIndex(int fontIndex);          // 0 gothic, 1 for any other value (mincho)
int MaskItemIndex(char16_t maskChar);      // 0 when the mask reads "・" in code page 932, else 1
int FileListItemIndex(int fileListStyle);  // the style when it is 0..3, else 1 (small icons)
char16_t MaskCharForItem(int itemIndex);   // 0: "・", anything else: "　"

// A voice combo box as FillVoiceLists leaves it.
struct TVoiceListFill {
  QStringList Items;        // every installed voice of the language, in list order
  QString Text;             // the text the combo box shows
  bool StoredChanged = false;
  std::string Stored;       // the new stored name when StoredChanged
};

// installed: the wrapper's voice names of one language; stored: the settings field.
// The text is the stored name trimmed of blanks, whether installed or not; an empty
// stored name becomes the first installed voice (and is stored so). With no installed
// voice the combo box stays empty and the stored name as it is.
TVoiceListFill FillVoiceList(const std::vector<std::string>& installed, std::string_view stored);

// What the main window does when the options dialog has closed: hands the speech
// settings to the engine; repaints the drill (font name, size and mask may have
// changed; the drill has followed a new mask already); with a speech engine, enables
// the speech tool buttons.
void AfterOptionsClosed(IOptionsHost& host);

}  // namespace options
