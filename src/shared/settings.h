#pragma once
// The settings record: one fixed-size binary image, "Vanto.dat", 504 bytes,
// little-endian, no header. Every window and the speech wrapper read and write
// the one global instance, Settings, in place.

#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/messages.h"

// A length-prefixed byte string of at most N bytes of code page 932.
template <std::size_t N>
struct ShortString {
  std::uint8_t Length;
  char Data[N];

  // The text; a length byte beyond the capacity reads as cut to the capacity.
  std::string Get() const { return std::string(Data, Length <= N ? Length : N); }
  // Stores at most N bytes; the bytes past the new length keep what they held.
  void Set(std::string_view text) {
    const std::size_t len = text.size() <= N ? text.size() : N;
    for (std::size_t i = 0; i < len; ++i) Data[i] = text[i];
    Length = static_cast<std::uint8_t>(len);
  }
};

// The small enumerations of the record; their values are the stored bytes.
enum class TReadMode : std::uint8_t { Japanese = 0, English = 1, None = 2 };
enum TListStyle : std::uint8_t { kLargeIcons = 0, kSmallIcons = 1, kListStyle = 2, kDetails = 3 };
enum class TPage : std::int32_t { Write = 0, ListenRead = 1 };  // any other value reads as ListenRead

struct TSettingsRecord {
  ShortString<18> FontName;          // 0x000
  std::uint8_t Reserved013[17];      // 0x013
  std::int32_t FontIndex;            // 0x024
  std::int32_t FontSize;             // 0x028
  std::int32_t Reserved02C;          // 0x02C
  std::int32_t Reserved030;          // 0x030
  std::int32_t Reserved034;          // 0x034
  char16_t MaskChar;                 // 0x038
  std::uint8_t Reserved03A[2];       // 0x03A
  std::uint8_t SoundOn;              // 0x03C
  TListStyle FileListStyle;          // 0x03D
  std::uint8_t Reserved03E[2];       // 0x03E
  std::int32_t NameColumnWidth;      // 0x040
  std::int32_t SizeColumnWidth;      // 0x044
  std::int32_t DateColumnWidth;      // 0x048
  std::int32_t Reserved04C;          // 0x04C
  std::uint8_t Reserved050[4];       // 0x050
  std::int32_t MainLeft;             // 0x054
  std::int32_t MainTop;              // 0x058
  std::int32_t MainWidth;            // 0x05C
  std::int32_t MainHeight;           // 0x060
  std::int32_t EditorLeft;           // 0x064
  std::int32_t EditorTop;            // 0x068
  std::int32_t EditorWidth;          // 0x06C
  std::int32_t EditorHeight;         // 0x070
  std::int32_t EditorTreeHeight;     // 0x074
  std::int32_t EditorPanelWidth;     // 0x078
  std::int32_t TreeWidth;            // 0x07C
  std::int32_t ListWidth;            // 0x080
  std::int32_t PageHeight;           // 0x084
  TPage ActivePage;                  // 0x088
  std::int32_t MergeHeight;          // 0x08C
  std::int32_t MergeWidth;           // 0x090
  std::int32_t MergeLeft;            // 0x094
  std::int32_t MergeTop;             // 0x098
  std::int32_t MergeTreeWidth;       // 0x09C
  std::int32_t MergePanelHeight;     // 0x0A0
  ShortString<255> CharacterFile;    // 0x0A4
  ShortString<15> JpVoiceName;       // 0x1A4
  ShortString<15> EnVoiceName;       // 0x1B4
  std::int32_t JpSpeed;              // 0x1C4
  std::int32_t EnSpeed;              // 0x1C8
  std::int32_t JpPitch;              // 0x1CC
  std::int32_t EnPitch;              // 0x1D0
  std::int32_t Reserved1D4;          // 0x1D4
  std::int32_t LeadPause;            // 0x1D8
  std::int32_t Reserved1DC;          // 0x1DC
  std::int32_t Reserved1E0;          // 0x1E0
  std::int32_t RewindAmount;         // 0x1E4
  std::int32_t CharacterTop;         // 0x1E8
  std::int32_t CharacterLeft;        // 0x1EC
  std::uint8_t CaseSensitive;        // 0x1F0
  std::uint8_t ShowEnglish;          // 0x1F1
  std::uint8_t ShowJapanese;         // 0x1F2
  std::uint8_t ShuffleOrder;         // 0x1F3
  std::uint8_t ReadFirst;            // 0x1F4
  TReadMode ReadMode;                // 0x1F5
  std::uint8_t Reserved1F6[2];       // 0x1F6
};

constexpr std::size_t kSettingsRecordSize = 504;

// The one settings record of the process; all zeros until LoadSettings.
extern TSettingsRecord Settings;

// The drill font names "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝" in code page 932.
std::string GothicFontName();
std::string MinchoFontName();

// Fills Settings from "Vanto.dat", or shows the load-failure message and sets the
// defaults when the file cannot be opened. A data folder made by this start (and so
// without the file) gets the defaults without the message. screen: the primary screen size.
void LoadSettings(IMessenger& messenger, QSize screen);

// Writes Settings to "Vanto.dat", replacing it atomically. False with *error set on failure.
bool SaveSettings(QString* error = nullptr);

// Writes the default of every field that has one.
void SetDefaultSettings(QSize screen);

// Rewrites FontName from FontIndex: 0 gothic, anything else mincho.
void RewriteFontName();

// The font family name of FontName as UTF-16.
QString DrillFontFamily();
