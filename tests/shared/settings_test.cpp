#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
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

// The bytes of a fixture written as hex lines: "offset: bytes # comment", where a byte
// "xx*N" stands for N of them. Each line's offset must be where the bytes before it end.
std::string ReadHexFixture(const QString& name) {
  QFile file(QStringLiteral(SHARED_FIXTURES "/") + name);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot open " << name.toStdString();
    return {};
  }
  std::string bytes;
  int lineNumber = 0;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    ++lineNumber;
    const QByteArray line = raw.left(raw.indexOf('#') < 0 ? raw.size() : raw.indexOf('#')).trimmed();
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    bool ok = false;
    const int offset = line.left(colon).toInt(&ok, 16);
    if (colon < 0 || !ok || offset != static_cast<int>(bytes.size())) {
      ADD_FAILURE() << name.toStdString() << ":" << lineNumber << ": offset " << line.left(colon).toStdString()
                    << ", the bytes before it end at " << std::hex << bytes.size();
      return {};
    }
    for (const QByteArray& item : line.mid(colon + 1).simplified().split(' ')) {
      const QList<QByteArray> parts = item.split('*');
      const int value = parts[0].toInt(&ok, 16);
      const int count = parts.size() > 1 ? parts[1].toInt() : 1;
      if (!ok || value > 0xFF || count < 1) {
        ADD_FAILURE() << name.toStdString() << ":" << lineNumber << ": bad byte " << item.toStdString();
        return {};
      }
      bytes.append(static_cast<std::size_t>(count), static_cast<char>(value));
    }
  }
  return bytes;
}

std::string GoldenDefaults() { return ReadHexFixture(QStringLiteral("default-settings-1920x1080.hex")); }

// Equal bytes, or the first place they differ.
void ExpectBytes(const std::string& actual, const std::string& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
  if (a != actual.end())
    ADD_FAILURE() << "first difference at 0x" << std::hex << (a - actual.begin()) << ": 0x"
                  << (static_cast<unsigned>(*a) & 0xFF) << " instead of 0x" << (static_cast<unsigned>(*e) & 0xFF);
}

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

  ASSERT_TRUE(SaveSettings());
  ExpectBytes(folder.read("Vanto.dat"), GoldenDefaults());
}

// The fields whose default is zero, each set in turn over the defaults: the file
// differs from the golden one at the field's place in the layout and nowhere else.
TEST_F(SettingsTest, FieldsWithoutADefaultLandAtTheirPlace) {
  const struct {
    const char* name;
    void (*set)(TSettingsRecord&);
    std::size_t offset;
    std::string bytes;
  } rows[] = {
      {"FontIndex", [](TSettingsRecord& r) { r.FontIndex = 0x01020304; }, 0x024, "\x04\x03\x02\x01"},
      {"SoundOn", [](TSettingsRecord& r) { r.SoundOn = 1; }, 0x03C, "\x01"},
      {"ActivePage", [](TSettingsRecord& r) { r.ActivePage = TPage::ListenRead; }, 0x088, std::string("\x01\0\0\0", 4)},
      {"CharacterFile", [](TSettingsRecord& r) { r.CharacterFile.Set("C:\\a.acs"); }, 0x0A4, "\x08" "C:\\a.acs"},
      {"CaseSensitive", [](TSettingsRecord& r) { r.CaseSensitive = 1; }, 0x1F0, "\x01"},
      {"ShuffleOrder", [](TSettingsRecord& r) { r.ShuffleOrder = 1; }, 0x1F3, "\x01"},
      {"ReadFirst", [](TSettingsRecord& r) { r.ReadFirst = 1; }, 0x1F4, "\x01"},
      {"ReadMode", [](TSettingsRecord& r) { r.ReadMode = TReadMode::English; }, 0x1F5, "\x01"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::memset(&Settings, 0, sizeof Settings);
    SetDefaultSettings(QSize(1920, 1080));
    row.set(Settings);
    ASSERT_TRUE(SaveSettings());
    std::string expected = GoldenDefaults();
    expected.replace(row.offset, row.bytes.size(), row.bytes);
    ExpectBytes(folder.read("Vanto.dat"), expected);
  }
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
