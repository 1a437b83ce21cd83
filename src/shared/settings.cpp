/*
 * Moves the settings image between disk and TSettings and supplies the defaults. LoadSettings lays
 * the file's bytes over the present record and passes the result to SetRecord, which signals the
 * fields that changed; SaveSettings writes the record's bytes out as they lie in memory. The
 * header's field list is expanded here twice, for the signals and for the defaults, so a field
 * added there reaches both, while its offset check is a separate line.
 */
#include "shared/settings.h"

#include <QFile>
#include <cstring>
#include <type_traits>

#include "shared/codepage.h"
#include "shared/appdir.h"
#include "shared/atomicfile.h"

// Standard layout makes the offsetof checks well defined; trivial copying is what allows the
// memcpy in LoadSettings and the raw byte view in SaveSettings.
static_assert(std::is_standard_layout_v<TSettingsRecord> && std::is_trivially_copyable_v<TSettingsRecord>);
static_assert(sizeof(TSettingsRecord) == kSettingsRecordSize);
static_assert(offsetof(TSettingsRecord, FontName) == 0x000);
// A ShortString<18> takes a length byte and 18 characters, 19 bytes or 0x13; the 17 reserved bytes
// then reach FontIndex at 0x24.
static_assert(offsetof(TSettingsRecord, Reserved013) == 0x013);
static_assert(offsetof(TSettingsRecord, FontIndex) == 0x024);
static_assert(offsetof(TSettingsRecord, FontSize) == 0x028);
static_assert(offsetof(TSettingsRecord, Reserved02C) == 0x02C);
static_assert(offsetof(TSettingsRecord, Reserved030) == 0x030);
static_assert(offsetof(TSettingsRecord, Reserved034) == 0x034);
static_assert(offsetof(TSettingsRecord, MaskChar) == 0x038);
static_assert(offsetof(TSettingsRecord, SoundOn) == 0x03C);
static_assert(offsetof(TSettingsRecord, FileListStyle) == 0x03D);
static_assert(offsetof(TSettingsRecord, NameColumnWidth) == 0x040);
static_assert(offsetof(TSettingsRecord, SizeColumnWidth) == 0x044);
static_assert(offsetof(TSettingsRecord, DateColumnWidth) == 0x048);
static_assert(offsetof(TSettingsRecord, Reserved04C) == 0x04C);
static_assert(offsetof(TSettingsRecord, Reserved050) == 0x050);
static_assert(offsetof(TSettingsRecord, MainLeft) == 0x054);
static_assert(offsetof(TSettingsRecord, MainTop) == 0x058);
static_assert(offsetof(TSettingsRecord, MainWidth) == 0x05C);
static_assert(offsetof(TSettingsRecord, MainHeight) == 0x060);
static_assert(offsetof(TSettingsRecord, EditorLeft) == 0x064);
static_assert(offsetof(TSettingsRecord, EditorTop) == 0x068);
static_assert(offsetof(TSettingsRecord, EditorWidth) == 0x06C);
static_assert(offsetof(TSettingsRecord, EditorHeight) == 0x070);
static_assert(offsetof(TSettingsRecord, EditorTreeHeight) == 0x074);
static_assert(offsetof(TSettingsRecord, EditorPanelWidth) == 0x078);
static_assert(offsetof(TSettingsRecord, TreeWidth) == 0x07C);
static_assert(offsetof(TSettingsRecord, ListWidth) == 0x080);
static_assert(offsetof(TSettingsRecord, PageHeight) == 0x084);
static_assert(offsetof(TSettingsRecord, ActivePage) == 0x088);
static_assert(offsetof(TSettingsRecord, MergeHeight) == 0x08C);
static_assert(offsetof(TSettingsRecord, MergeWidth) == 0x090);
static_assert(offsetof(TSettingsRecord, MergeLeft) == 0x094);
static_assert(offsetof(TSettingsRecord, MergeTop) == 0x098);
static_assert(offsetof(TSettingsRecord, MergeTreeWidth) == 0x09C);
static_assert(offsetof(TSettingsRecord, MergePanelHeight) == 0x0A0);
static_assert(offsetof(TSettingsRecord, CharacterFile) == 0x0A4);
static_assert(offsetof(TSettingsRecord, JpVoiceName) == 0x1A4);
static_assert(offsetof(TSettingsRecord, EnVoiceName) == 0x1B4);
static_assert(offsetof(TSettingsRecord, JpSpeed) == 0x1C4);
static_assert(offsetof(TSettingsRecord, EnSpeed) == 0x1C8);
static_assert(offsetof(TSettingsRecord, JpPitch) == 0x1CC);
static_assert(offsetof(TSettingsRecord, EnPitch) == 0x1D0);
static_assert(offsetof(TSettingsRecord, Reserved1D4) == 0x1D4);
static_assert(offsetof(TSettingsRecord, LeadPause) == 0x1D8);
static_assert(offsetof(TSettingsRecord, Reserved1DC) == 0x1DC);
static_assert(offsetof(TSettingsRecord, Reserved1E0) == 0x1E0);
static_assert(offsetof(TSettingsRecord, RewindAmount) == 0x1E4);
static_assert(offsetof(TSettingsRecord, CharacterTop) == 0x1E8);
static_assert(offsetof(TSettingsRecord, CharacterLeft) == 0x1EC);
static_assert(offsetof(TSettingsRecord, CaseSensitive) == 0x1F0);
static_assert(offsetof(TSettingsRecord, ShowEnglish) == 0x1F1);
static_assert(offsetof(TSettingsRecord, ShowJapanese) == 0x1F2);
static_assert(offsetof(TSettingsRecord, ShuffleOrder) == 0x1F3);
static_assert(offsetof(TSettingsRecord, ReadFirst) == 0x1F4);
static_assert(offsetof(TSettingsRecord, ReadMode) == 0x1F5);
static_assert(offsetof(TSettingsRecord, Reserved1F6) == 0x1F6);

// The whole record is in place before the first signal, so a slot that reads other fields sees
// their new values too. Reserved fields are taken over without a signal.
void TSettings::SetRecord(const TSettingsRecord& record) {
  const TSettingsRecord before = record_;
  record_ = record;
#define VANTOLO_SIGNAL_VALUE(type, name, fallback, range) \
  if (before.name != record_.name) Q_EMIT name##Changed(record_.name);
// Compares the texts, not the raw bytes: a difference past the length byte is stored but not
// signalled.
#define VANTOLO_SIGNAL_TEXT(capacity, name, fallback) \
  if (before.name.Get() != record_.name.Get()) Q_EMIT name##Changed();
  VANTOLO_SETTINGS_FIELDS(VANTOLO_SIGNAL_VALUE, VANTOLO_SIGNAL_TEXT)
#undef VANTOLO_SIGNAL_VALUE
#undef VANTOLO_SIGNAL_TEXT
}

namespace {

// Overload resolution picks the TKeepSetting version below for kKeepSetting, as it is the more
// specialized one, so the setter is not called. The setter has to be a generic lambda: its cast to
// the field's type is compiled only when called, and TKeepSetting has no such cast.
template <class Setter, class Value>
void PutDefault(Setter set, const Value& value) {
  set(value);
}
template <class Setter>
void PutDefault(Setter, TKeepSetting) {}

}  // namespace

// 15 bytes, within FontName's 18. They are written as escapes so that the source file's own
// encoding cannot change them.
std::string GothicFontName() {
  // "ＭＳ Ｐゴシック"
  return "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
}
std::string MinchoFontName() {
  // "ＭＳ Ｐ明朝"
  return "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";
}

void LoadSettings(TSettings& settings, IMessenger& messenger, QSize screen) {
  QFile file(appdir::SettingsFile());
  if (!file.open(QIODevice::ReadOnly)) {
    // A data folder made by this very start holds no settings yet and has lost nothing.
    if (appdir::DataFolderIsNew() && !file.exists()) {
      SetDefaultSettings(settings, screen);
      return;
    }
    // Reached when an existing data folder lacks the file, or when the file is there but cannot be
    // opened, even in a new folder.
    messenger.ShowMessage(MsgIcon::Error,
                          QStringLiteral("データファイルの読みこみに失敗しました。\r\n"
                                         "設定値や練習記録のデータはすべて初期化されます。"));
    SetDefaultSettings(settings, screen);
    return;
  }
  // Up to 504 bytes straight into the record; a short file fills only its start.
  char buffer[kSettingsRecordSize];
  const qint64 got = file.read(buffer, sizeof buffer);
  if (got <= 0) return;
  // Starting from the present record keeps the fields a short file does not reach: one of 100
  // bytes (0x64) ends just before EditorLeft, so that field and all later ones stay as they were.
  TSettingsRecord record = settings.Record();
  std::memcpy(&record, buffer, static_cast<std::size_t>(got));
  settings.SetRecord(record);
}

bool SaveSettings(const TSettings& settings, QString* error) {
  const TSettingsRecord& record = settings.Record();
  const auto* bytes = reinterpret_cast<const char*>(&record);
  return atomicfile::Replace(appdir::SettingsFile(), std::string_view(bytes, sizeof record), error);
}

// Goes through the setters, so fields whose value changes signal it; the reserved fields have no
// setter and are written directly, which is why this function is a friend of TSettings.
void SetDefaultSettings(TSettings& settings, QSize screen) {
  // The names the field list's defaults use.
  [[maybe_unused]] const int w = screen.width();
  [[maybe_unused]] const int h = screen.height();
  TSettings& s = settings;
#define VANTOLO_DEFAULT_VALUE(type, name, fallback, range) \
  PutDefault([&s](auto value) { s.Set##name(static_cast<type>(value)); }, fallback);
#define VANTOLO_DEFAULT_TEXT(capacity, name, fallback) s.Set##name(fallback);
  // The order of the list matters, as later defaults read earlier fields. On a 1920 × 1080 screen
  // MainLeft becomes (1920 - 520) / 2 = 700 and MainTop 372, so CharacterLeft becomes 700 + 520 =
  // 1220 and CharacterTop 372.
  VANTOLO_SETTINGS_FIELDS(VANTOLO_DEFAULT_VALUE, VANTOLO_DEFAULT_TEXT)
#undef VANTOLO_DEFAULT_VALUE
#undef VANTOLO_DEFAULT_TEXT
#define VANTOLO_DEFAULT_RESERVED(name, fallback) s.record_.name = fallback;
  VANTOLO_SETTINGS_RESERVED(VANTOLO_DEFAULT_RESERVED)
#undef VANTOLO_DEFAULT_RESERVED
}

// SetFontIndex does not call this, so the index must be set first and this called after it. It
// also replaces the 18 spaces that the defaults put in FontName.
void RewriteFontName(TSettings& settings) {
  settings.SetFontName(settings.FontIndex() == 0 ? GothicFontName() : MinchoFontName());
}

QString DrillFontFamily(const TSettings& settings) { return codepage::ToUnicode(settings.FontName().Get()); }
