#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

class RecordingMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon icon, const QString& text) override {
    icons.push_back(icon);
    texts.push_back(text);
  }
  std::vector<MsgIcon> icons;
  QStringList texts;
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(&Settings, 0, sizeof Settings); }
  TempDataFolder folder;
  RecordingMessenger messenger;
};

TEST_F(SettingsTest, MissingFileShowsMessageOnceAndSetsDefaults) {
  LoadSettings(messenger, QSize(1920, 1080));
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("データファイルの読みこみに失敗しました。\r\n設定値や練習記録のデータはすべて初期化されます。"));

  const auto& s = Settings;
  EXPECT_EQ(s.FontName.Get(), std::string(18, ' '));
  EXPECT_EQ(s.FontIndex, 0);
  EXPECT_EQ(s.FontSize, 12);
  EXPECT_EQ(s.Reserved02C, 0);
  EXPECT_EQ(s.Reserved030, 255);
  EXPECT_EQ(s.Reserved034, 16711680);
  EXPECT_EQ(s.MaskChar, u'\u3000');
  EXPECT_EQ(s.SoundOn, 0);
  EXPECT_EQ(s.FileListStyle, kSmallIcons);
  EXPECT_EQ(s.NameColumnWidth, 200);
  EXPECT_EQ(s.SizeColumnWidth, 80);
  EXPECT_EQ(s.DateColumnWidth, 140);
  EXPECT_EQ(s.Reserved04C, 80);
  EXPECT_EQ(s.MainLeft, (1920 - 520) / 2);
  EXPECT_EQ(s.MainTop, (1080 - 336) / 2);
  EXPECT_EQ(s.MainWidth, 520);
  EXPECT_EQ(s.MainHeight, 336);
  EXPECT_EQ(s.EditorLeft, (1920 - 480) / 2);
  EXPECT_EQ(s.EditorTop, (1080 - 300) / 2);
  EXPECT_EQ(s.EditorWidth, 480);
  EXPECT_EQ(s.EditorHeight, 300);
  EXPECT_EQ(s.EditorTreeHeight, 120);
  EXPECT_EQ(s.EditorPanelWidth, 170);
  EXPECT_EQ(s.TreeWidth, 160);
  EXPECT_EQ(s.ListWidth, 200);
  EXPECT_EQ(s.PageHeight, 200);
  EXPECT_EQ(s.ActivePage, TPage::Write);
  EXPECT_EQ(s.MergeHeight, 250);
  EXPECT_EQ(s.MergeWidth, 400);
  EXPECT_EQ(s.MergeLeft, (1920 - 400) / 2);
  EXPECT_EQ(s.MergeTop, (1080 - 250) / 2);
  EXPECT_EQ(s.MergeTreeWidth, 180);
  EXPECT_EQ(s.MergePanelHeight, 130);
  EXPECT_EQ(s.CharacterFile.Get(), "");
  EXPECT_EQ(s.JpVoiceName.Get(), "Naoko");
  EXPECT_EQ(s.EnVoiceName.Get(), "Peter");
  EXPECT_EQ(s.JpSpeed, 120);
  EXPECT_EQ(s.EnSpeed, 120);
  EXPECT_EQ(s.JpPitch, 130);
  EXPECT_EQ(s.EnPitch, 130);
  EXPECT_EQ(s.Reserved1D4, 600);
  EXPECT_EQ(s.LeadPause, 800);
  EXPECT_EQ(s.Reserved1DC, 80);
  EXPECT_EQ(s.Reserved1E0, 3);
  EXPECT_EQ(s.RewindAmount, 2);
  EXPECT_EQ(s.CharacterTop, s.MainTop);
  EXPECT_EQ(s.CharacterLeft, s.MainLeft + 520);
  EXPECT_EQ(s.CaseSensitive, 0);
  EXPECT_EQ(s.ShowEnglish, 1);
  EXPECT_EQ(s.ShowJapanese, 1);
  EXPECT_EQ(s.ShuffleOrder, 0);
  EXPECT_EQ(s.ReadFirst, 0);
  EXPECT_EQ(s.ReadMode, TReadMode::None);
}

TEST_F(SettingsTest, OddScreenSizeTruncatesTowardZero) {
  SetDefaultSettings(QSize(1025, 500));
  EXPECT_EQ(Settings.MainLeft, 252);
  EXPECT_EQ(Settings.MainTop, 82);
  SetDefaultSettings(QSize(300, 200));  // smaller than the window: negative, toward zero
  EXPECT_EQ(Settings.MainLeft, -110);
  EXPECT_EQ(Settings.MainTop, -68);
}

TEST_F(SettingsTest, WrittenFileReadsBackByteForByte) {
  // Random bytes everywhere, reserved gaps and string leftovers included.
  std::mt19937 rng(7);
  auto* raw = reinterpret_cast<unsigned char*>(&Settings);
  for (std::size_t i = 0; i < sizeof Settings; ++i) raw[i] = static_cast<unsigned char>(rng());
  unsigned char before[kSettingsRecordSize];
  std::memcpy(before, raw, sizeof before);

  ASSERT_TRUE(SaveSettings());
  const std::string onDisk = folder.read("Vanto.dat");
  ASSERT_EQ(onDisk.size(), 504u);
  EXPECT_EQ(std::memcmp(onDisk.data(), before, 504), 0);

  std::memset(&Settings, 0, sizeof Settings);
  LoadSettings(messenger, QSize(800, 600));
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(std::memcmp(raw, before, 504), 0);
}

// The settings message at start: only a data folder this start has just made (the
// installed program's first start) may lack the file without a word.
TEST_F(SettingsTest, TheMissingFileMessageIsLeftOutOnlyForAFolderJustMade) {
  const struct {
    const char* name;
    bool justMade;
    bool folderInItsPlace;  // "Vanto.dat" is there but cannot be read
    bool message;
  } rows[] = {
      {"portable folder without the file", false, false, true},
      {"folder just made", true, false, false},
      {"folder just made, the file unreadable", true, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempDataFolder data;
    appdir::SetDataFolder(data.path(), row.justMade);
    if (row.folderInItsPlace) {
      ASSERT_TRUE(QDir().mkdir(data.file(QStringLiteral("Vanto.dat"))));
    }
    std::memset(&Settings, 0, sizeof Settings);
    RecordingMessenger shown;
    LoadSettings(shown, QSize(800, 600));
    EXPECT_EQ(shown.texts.size(), row.message ? 1 : 0);
    EXPECT_EQ(Settings.MainWidth, 520);  // the defaults either way
  }
}

TEST_F(SettingsTest, ShortFileFillsTheStartOnly) {
  std::string bytes(0x40, '\0');
  const std::int32_t fontIndex = 1, fontSize = 15;
  std::memcpy(&bytes[0x24], &fontIndex, 4);
  std::memcpy(&bytes[0x28], &fontSize, 4);
  folder.write("Vanto.dat", bytes);
  LoadSettings(messenger, QSize(800, 600));
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(Settings.FontIndex, 1);
  EXPECT_EQ(Settings.FontSize, 15);
  EXPECT_EQ(Settings.MainWidth, 0);
  EXPECT_EQ(Settings.ReadMode, TReadMode::Japanese);
}

TEST_F(SettingsTest, LongFileIsReadToByte504) {
  std::string bytes(600, '\x01');
  folder.write("Vanto.dat", bytes);
  LoadSettings(messenger, QSize(800, 600));
  EXPECT_EQ(Settings.Reserved1F6[1], 1);
  EXPECT_EQ(Settings.FontSize, 0x01010101);
}

TEST_F(SettingsTest, OverlongLengthByteIsCutToCapacity) {
  Settings.JpVoiceName.Length = 200;
  std::memcpy(Settings.JpVoiceName.Data, "ABCDEFGHIJKLMNO", 15);
  EXPECT_EQ(Settings.JpVoiceName.Get(), "ABCDEFGHIJKLMNO");
  Settings.JpVoiceName.Set("Very long voice name here");
  EXPECT_EQ(Settings.JpVoiceName.Length, 15);
  // A shorter value keeps the leftovers behind its length.
  Settings.JpVoiceName.Set("Kei");
  EXPECT_EQ(Settings.JpVoiceName.Get(), "Kei");
  EXPECT_EQ(Settings.JpVoiceName.Data[3], 'y');
}

TEST_F(SettingsTest, FontNameFollowsFontIndex) {
  Settings.FontName.Set("whatever");
  Settings.FontIndex = 1;
  RewriteFontName();
  EXPECT_EQ(DrillFontFamily(), QStringLiteral("ＭＳ Ｐ明朝"));
  Settings.FontIndex = 7;
  RewriteFontName();
  EXPECT_EQ(DrillFontFamily(), QStringLiteral("ＭＳ Ｐ明朝"));
  Settings.FontIndex = 0;
  RewriteFontName();
  EXPECT_EQ(DrillFontFamily(), QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST_F(SettingsTest, UnwritableFileIsReported) {
  // A folder in the file's place cannot be replaced.
  QDir(folder.path()).mkdir("Vanto.dat");
  QString error;
  EXPECT_FALSE(SaveSettings(&error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
