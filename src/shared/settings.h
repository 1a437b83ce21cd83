#pragma once
// The settings: one fixed-size binary image, "Vanto.dat", 504 bytes, little-endian,
// no header (TSettingsRecord), held by one settings object (TSettings) that the program
// entry builds and hands to every window and the speech wrapper. Each field has a
// getter, a setter and a change signal, made from its one line in the field list.

#include <QObject>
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

// The range a control offers for a field; the setters do not enforce it (a stored
// value outside it is kept, as every reader applies its own limits).
struct TSettingRange {
  bool Bounded = false;
  int Min = 0;
  int Max = 0;
};
constexpr TSettingRange kAnyValue{};
constexpr TSettingRange SettingBetween(int min, int max) { return {true, min, max}; }

// A field the defaults leave as it is.
struct TKeepSetting {};
constexpr TKeepSetting kKeepSetting{};

// Every named field of the record, in the order of the record, with its default and
// its range; the defaults are written in this order and may use the screen size w × h
// and the fields before them (s).
//   VALUE(type, name, default, range)    TEXT(capacity, name, default)
#define VANTOLO_SETTINGS_FIELDS(VALUE, TEXT)                                             \
  TEXT(18, FontName, std::string(18, ' '))                                               \
  VALUE(std::int32_t, FontIndex, 0, kAnyValue)                                           \
  VALUE(std::int32_t, FontSize, 12, SettingBetween(9, 18))                               \
  VALUE(char16_t, MaskChar, u'\u3000', kAnyValue)                                        \
  VALUE(std::uint8_t, SoundOn, 0, kAnyValue)                                             \
  VALUE(TListStyle, FileListStyle, kSmallIcons, kAnyValue)                               \
  VALUE(std::int32_t, NameColumnWidth, 200, kAnyValue)                                   \
  VALUE(std::int32_t, SizeColumnWidth, 80, kAnyValue)                                    \
  VALUE(std::int32_t, DateColumnWidth, 140, kAnyValue)                                   \
  VALUE(std::int32_t, MainLeft, (w - 520) / 2, kAnyValue)                                \
  VALUE(std::int32_t, MainTop, (h - 336) / 2, kAnyValue)                                 \
  VALUE(std::int32_t, MainWidth, 520, kAnyValue)                                         \
  VALUE(std::int32_t, MainHeight, 336, kAnyValue)                                        \
  VALUE(std::int32_t, EditorLeft, (w - 480) / 2, kAnyValue)                              \
  VALUE(std::int32_t, EditorTop, (h - 300) / 2, kAnyValue)                               \
  VALUE(std::int32_t, EditorWidth, 480, kAnyValue)                                       \
  VALUE(std::int32_t, EditorHeight, 300, kAnyValue)                                      \
  VALUE(std::int32_t, EditorTreeHeight, 120, kAnyValue)                                  \
  VALUE(std::int32_t, EditorPanelWidth, 170, kAnyValue)                                  \
  VALUE(std::int32_t, TreeWidth, 160, kAnyValue)                                         \
  VALUE(std::int32_t, ListWidth, 200, kAnyValue)                                         \
  VALUE(std::int32_t, PageHeight, 200, kAnyValue)                                        \
  VALUE(TPage, ActivePage, kKeepSetting, kAnyValue)                                      \
  VALUE(std::int32_t, MergeHeight, 250, kAnyValue)                                       \
  VALUE(std::int32_t, MergeWidth, 400, kAnyValue)                                        \
  VALUE(std::int32_t, MergeLeft, (w - 400) / 2, kAnyValue)                               \
  VALUE(std::int32_t, MergeTop, (h - 250) / 2, kAnyValue)                                \
  VALUE(std::int32_t, MergeTreeWidth, 180, kAnyValue)                                    \
  VALUE(std::int32_t, MergePanelHeight, 130, kAnyValue)                                  \
  TEXT(255, CharacterFile, std::string())                                                \
  TEXT(15, JpVoiceName, std::string("Naoko"))                                            \
  TEXT(15, EnVoiceName, std::string("Peter"))                                            \
  VALUE(std::int32_t, JpSpeed, 120, SettingBetween(95, 250))                             \
  VALUE(std::int32_t, EnSpeed, 120, SettingBetween(50, 270))                             \
  VALUE(std::int32_t, JpPitch, 130, SettingBetween(130, 210))                            \
  VALUE(std::int32_t, EnPitch, 130, SettingBetween(130, 210))                            \
  VALUE(std::int32_t, LeadPause, 800, kAnyValue)                                         \
  VALUE(std::int32_t, RewindAmount, 2, SettingBetween(0, 5))                             \
  VALUE(std::int32_t, CharacterTop, s.MainTop(), kAnyValue)                              \
  VALUE(std::int32_t, CharacterLeft, s.MainLeft() + s.MainWidth(), kAnyValue)            \
  VALUE(std::uint8_t, CaseSensitive, 0, kAnyValue)                                       \
  VALUE(std::uint8_t, ShowEnglish, 1, kAnyValue)                                         \
  VALUE(std::uint8_t, ShowJapanese, 1, kAnyValue)                                        \
  VALUE(std::uint8_t, ShuffleOrder, 0, kAnyValue)                                        \
  VALUE(std::uint8_t, ReadFirst, 0, kAnyValue)                                           \
  VALUE(TReadMode, ReadMode, TReadMode::None, kAnyValue)

// The reserved fields the defaults write; nothing else reads or writes them.
#define VANTOLO_SETTINGS_RESERVED(RESERVED) \
  RESERVED(Reserved02C, 0)                  \
  RESERVED(Reserved030, 255)                \
  RESERVED(Reserved034, 16711680)           \
  RESERVED(Reserved04C, 80)                 \
  RESERVED(Reserved1D4, 600)                \
  RESERVED(Reserved1DC, 80)                 \
  RESERVED(Reserved1E0, 3)

#define VANTOLO_SETTING_VALUE(type, name, fallback, range)            \
 public:                                                              \
  static constexpr TSettingRange k##name##Range = range;              \
  type name() const { return record_.name; }                          \
  void Set##name(type value) {                                        \
    if (record_.name == value) return;                                \
    record_.name = value;                                             \
    Q_EMIT name##Changed(value);                                      \
  }                                                                   \
  Q_SIGNAL void name##Changed(type value);

// A text field: Set stores at most its capacity, the bytes past the new length keeping
// what they held; the second setter takes all of the field's bytes, its length byte too
// (bytes past the length change nothing that is read, so they are not signalled).
#define VANTOLO_SETTING_TEXT(capacity, name, fallback)               \
 public:                                                             \
  const ShortString<capacity>& name() const { return record_.name; } \
  void Set##name(std::string_view text) {                            \
    ShortString<capacity> next = record_.name;                       \
    next.Set(text);                                                  \
    Set##name(next);                                                 \
  }                                                                  \
  void Set##name(const ShortString<capacity>& bytes) {               \
    const bool changed = record_.name.Get() != bytes.Get();          \
    record_.name = bytes;                                            \
    if (changed) Q_EMIT name##Changed();                             \
  }                                                                  \
  Q_SIGNAL void name##Changed();

// The settings of the process: the record behind a getter, a setter and a change
// signal per field. A setter given the value the field holds emits nothing.
class TSettings : public QObject {
  Q_OBJECT

 public:
  explicit TSettings(QObject* parent = nullptr) : QObject(parent) {}

  // All 504 bytes, reserved ones included, as they are stored.
  const TSettingsRecord& Record() const { return record_; }
  // Takes all 504 bytes; each field that changes signals it.
  void SetRecord(const TSettingsRecord& record);

  VANTOLO_SETTINGS_FIELDS(VANTOLO_SETTING_VALUE, VANTOLO_SETTING_TEXT)

 private:
  friend void SetDefaultSettings(TSettings& settings, QSize screen);
  TSettingsRecord record_{};
};

// The drill font names "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝" in code page 932.
std::string GothicFontName();
std::string MinchoFontName();

// Fills settings from "Vanto.dat", or shows the load-failure message and sets the
// defaults when the file cannot be opened. A data folder made by this start (and so
// without the file) gets the defaults without the message. screen: the primary screen size.
void LoadSettings(TSettings& settings, IMessenger& messenger, QSize screen);

// Writes settings to "Vanto.dat", replacing it atomically. False with *error set on failure.
bool SaveSettings(const TSettings& settings, QString* error = nullptr);

// Writes the default of every field that has one. screen: the primary screen size.
void SetDefaultSettings(TSettings& settings, QSize screen);

// Rewrites FontName from FontIndex: 0 gothic, anything else mincho.
void RewriteFontName(TSettings& settings);

// The font family name of FontName as UTF-16.
QString DrillFontFamily(const TSettings& settings);
