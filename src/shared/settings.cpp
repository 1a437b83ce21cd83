#include "shared/settings.h"

#include <QFile>
#include <cstring>
#include <type_traits>

#include "shared/codepage.h"
#include "shared/appdir.h"
#include "shared/atomicfile.h"

static_assert(std::is_standard_layout_v<TSettingsRecord> && std::is_trivially_copyable_v<TSettingsRecord>);
static_assert(sizeof(TSettingsRecord) == kSettingsRecordSize);
static_assert(offsetof(TSettingsRecord, FontName) == 0x000);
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

TSettingsRecord Settings{};

std::string GothicFontName() {
  // "ＭＳ Ｐゴシック"
  return "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
}
std::string MinchoFontName() {
  // "ＭＳ Ｐ明朝"
  return "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";
}

void LoadSettings(IMessenger& messenger, QSize screen) {
  QFile file(appdir::SettingsFile());
  if (!file.open(QIODevice::ReadOnly)) {
    // A data folder made by this very start holds no settings yet and has lost nothing.
    if (appdir::DataFolderIsNew() && !file.exists()) {
      SetDefaultSettings(screen);
      return;
    }
    messenger.ShowMessage(MsgIcon::Error,
                          QStringLiteral("データファイルの読みこみに失敗しました。\r\n"
                                         "設定値や練習記録のデータはすべて初期化されます。"));
    SetDefaultSettings(screen);
    return;
  }
  // Up to 504 bytes straight into the record; a short file fills only its start.
  char buffer[kSettingsRecordSize];
  const qint64 got = file.read(buffer, sizeof buffer);
  if (got > 0) std::memcpy(&Settings, buffer, static_cast<std::size_t>(got));
}

bool SaveSettings(QString* error) {
  const auto* bytes = reinterpret_cast<const char*>(&Settings);
  return atomicfile::Replace(appdir::SettingsFile(), std::string_view(bytes, sizeof Settings), error);
}

void SetDefaultSettings(QSize screen) {
  auto& s = Settings;
  const int w = screen.width();
  const int h = screen.height();
  s.FontIndex = 0;
  s.FontName.Set(std::string(18, ' '));
  s.FontSize = 12;
  s.Reserved02C = 0;
  s.Reserved030 = 255;
  s.Reserved034 = 16711680;
  s.MaskChar = u'\u3000';
  s.MainWidth = 520;
  s.MainHeight = 336;
  s.MainLeft = (w - 520) / 2;
  s.MainTop = (h - 336) / 2;
  s.EditorWidth = 480;
  s.EditorHeight = 300;
  s.EditorLeft = (w - 480) / 2;
  s.EditorTop = (h - 300) / 2;
  s.EditorTreeHeight = 120;
  s.EditorPanelWidth = 170;
  s.TreeWidth = 160;
  s.ListWidth = 200;
  s.PageHeight = 200;
  s.NameColumnWidth = 200;
  s.SizeColumnWidth = 80;
  s.DateColumnWidth = 140;
  s.Reserved04C = 80;
  s.FileListStyle = kSmallIcons;
  s.MergeWidth = 400;
  s.MergeHeight = 250;
  s.MergeLeft = (w - 400) / 2;
  s.MergeTop = (h - 250) / 2;
  s.MergeTreeWidth = 180;
  s.MergePanelHeight = 130;
  s.CharacterFile.Set("");
  s.JpSpeed = 120;
  s.EnSpeed = 120;
  s.JpPitch = 130;
  s.EnPitch = 130;
  s.Reserved1D4 = 600;
  s.LeadPause = 800;
  s.Reserved1DC = 80;
  s.Reserved1E0 = 3;
  s.RewindAmount = 2;
  s.JpVoiceName.Set("Naoko");
  s.EnVoiceName.Set("Peter");
  s.CharacterTop = s.MainTop;
  s.CharacterLeft = s.MainLeft + s.MainWidth;
  s.CaseSensitive = 0;
  s.ShowEnglish = 1;
  s.ShowJapanese = 1;
  s.ReadMode = TReadMode::None;
  s.ShuffleOrder = 0;
  s.ReadFirst = 0;
  s.SoundOn = 0;
}

void RewriteFontName() { Settings.FontName.Set(Settings.FontIndex == 0 ? GothicFontName() : MinchoFontName()); }

QString DrillFontFamily() { return codepage::ToUnicode(Settings.FontName.Get()); }
