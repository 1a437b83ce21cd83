/*
 * Checks the settings object, its change signals and the 504-byte file Vanto.dat that it is loaded
 * from and saved to. LoadSettings and SaveSettings take no path: they work in the current data
 * folder, which the fixture's temporary folder provides, so a test can plant a file before loading
 * or read the bytes after saving. Expected bytes come from a hex fixture of the defaults for a
 * 1920x1080 screen, patched where a test changes a field. Messages are caught by a recording
 * messenger and signals by a log of spies, which has to be created after the preparation whose
 * signals should not count.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

// Stands in for the real message display. Icons and texts grow together, so the same index in both
// lists belongs to one message.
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
    // ADD_FAILURE only records the failure and goes on, so the function has to return by itself.
    // The fatal ASSERT macros cannot be used in a function that returns a value.
    ADD_FAILURE() << "cannot open " << name.toStdString();
    return {};
  }
  std::string bytes;
  int lineNumber = 0;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    // Counted before blank and comment lines are skipped, so that the number in a failure message
    // matches the fixture's own line.
    ++lineNumber;
    const QByteArray line = raw.left(raw.indexOf('#') < 0 ? raw.size() : raw.indexOf('#')).trimmed();
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    bool ok = false;
    const int offset = line.left(colon).toInt(&ok, 16);
    // The offset is a checksum for the person editing the fixture: a line starting with "010:" is
    // accepted only after exactly 16 bytes, so a lost or doubled byte is reported at the next
    // line.
    if (colon < 0 || !ok || offset != static_cast<int>(bytes.size())) {
      ADD_FAILURE() << name.toStdString() << ":" << lineNumber << ": offset " << line.left(colon).toStdString()
                    << ", the bytes before it end at " << std::hex << bytes.size();
      return {};
    }
    // simplified() reduces runs of blanks to single spaces. Without it, aligned columns would give
    // empty items, which fail below as bad bytes.
    for (const QByteArray& item : line.mid(colon + 1).simplified().split(' ')) {
      const QList<QByteArray> parts = item.split('*');
      // The value is hexadecimal but the count after the star is decimal: "00*16" means sixteen
      // zero bytes, not twenty-two.
      const int value = parts[0].toInt(&ok, 16);
      // A count that is not a number becomes 0 here and is refused by the check below.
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
  // A fatal check, because the comparison below walks both strings by the length of the first and
  // would run past the end of a shorter second one.
  ASSERT_EQ(actual.size(), expected.size());
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
  if (a != actual.end())
    ADD_FAILURE() << "first difference at 0x" << std::hex << (a - actual.begin()) << ": 0x"
                  << (static_cast<unsigned>(*a) & 0xFF) << " instead of 0x" << (static_cast<unsigned>(*e) & 0xFF);
}

class SettingsTest : public ::testing::Test {
 protected:
  // Starts from a value-initialised record, not from the defaults. Tests that need the defaults
  // call SetDefaultSettings or load with the file missing.
  void SetUp() override { settings.SetRecord(TSettingsRecord{}); }
  TempDataFolder folder;
  RecordingMessenger messenger;
  TSettings settings;
};

TEST_F(SettingsTest, MissingFileShowsMessageOnceAndSetsDefaults) {
  LoadSettings(settings, messenger, QSize(1920, 1080));
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("データファイルの読みこみに失敗しました。\r\n設定値や練習記録のデータはすべて初期化されます。"));

  // Saving right after the failed load shows that the defaults really are in the record, reserved
  // gaps included.
  ASSERT_TRUE(SaveSettings(settings));
  ExpectBytes(folder.read("Vanto.dat"), GoldenDefaults());
}

// The fields whose default is zero, each set in turn over the defaults: the file
// differs from the golden one at the field's place in the layout and nowhere else.
TEST_F(SettingsTest, FieldsWithoutADefaultLandAtTheirPlace) {
  const struct {
    const char* name;
    void (*set)(TSettings&);
    std::size_t offset;
    // As stored in the file: numbers have the low byte first, so 0x01020304 becomes 04 03 02 01,
    // and a text has its length byte in front, 08 for the eight characters of "C:\a.acs".
    // ActivePage needs an explicit length of 4, as a plain literal would end at its first zero
    // byte.
    std::string bytes;
  } rows[] = {
      {"FontIndex", [](TSettings& s) { s.SetFontIndex(0x01020304); }, 0x024, "\x04\x03\x02\x01"},
      {"SoundOn", [](TSettings& s) { s.SetSoundOn(1); }, 0x03C, "\x01"},
      {"ActivePage", [](TSettings& s) { s.SetActivePage(TPage::ListenRead); }, 0x088, std::string("\x01\0\0\0", 4)},
      {"CharacterFile", [](TSettings& s) { s.SetCharacterFile("C:\\a.acs"); }, 0x0A4, "\x08" "C:\\a.acs"},
      {"CaseSensitive", [](TSettings& s) { s.SetCaseSensitive(1); }, 0x1F0, "\x01"},
      {"ShuffleOrder", [](TSettings& s) { s.SetShuffleOrder(1); }, 0x1F3, "\x01"},
      {"ReadFirst", [](TSettings& s) { s.SetReadFirst(1); }, 0x1F4, "\x01"},
      {"ReadMode", [](TSettings& s) { s.SetReadMode(TReadMode::English); }, 0x1F5, "\x01"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Setting the defaults leaves ActivePage as it is, so without this reset the page chosen in
    // one row would show up in the files of the rows after it.
    settings.SetRecord(TSettingsRecord{});
    SetDefaultSettings(settings, QSize(1920, 1080));
    row.set(settings);
    ASSERT_TRUE(SaveSettings(settings));
    std::string expected = GoldenDefaults();
    // Replaces as many bytes as it inserts, so everything behind the field keeps its offset.
    expected.replace(row.offset, row.bytes.size(), row.bytes);
    ExpectBytes(folder.read("Vanto.dat"), expected);
  }
}

TEST_F(SettingsTest, OddScreenSizeTruncatesTowardZero) {
  // The default window is 520 wide: 1025 - 520 = 505, and half of that, 252.5, becomes 252.
  SetDefaultSettings(settings, QSize(1025, 500));
  EXPECT_EQ(settings.MainLeft(), 252);
  EXPECT_EQ(settings.MainTop(), 82);
  SetDefaultSettings(settings, QSize(300, 200));  // smaller than the window: negative, toward zero
  // 300 - 520 = -220, halved to -110: the position is not held at 0 when the window is wider than
  // the screen.
  EXPECT_EQ(settings.MainLeft(), -110);
  EXPECT_EQ(settings.MainTop(), -68);
}

TEST_F(SettingsTest, WrittenFileReadsBackByteForByte) {
  // Random bytes everywhere, reserved gaps and string leftovers included.
  std::mt19937 rng(7);
  TSettingsRecord record;
  auto* raw = reinterpret_cast<unsigned char*>(&record);
  // The generator has a fixed seed, so each run uses the same bytes. Length bytes are random too
  // and may exceed the capacity of their text; they must still come back unchanged.
  for (std::size_t i = 0; i < sizeof record; ++i) raw[i] = static_cast<unsigned char>(rng());
  unsigned char before[kSettingsRecordSize];
  // A separate copy, so that the file and the reloaded record are both compared with the original
  // bytes and not with what the settings object made of them.
  std::memcpy(before, raw, sizeof before);
  settings.SetRecord(record);

  ASSERT_TRUE(SaveSettings(settings));
  const std::string onDisk = folder.read("Vanto.dat");
  ASSERT_EQ(onDisk.size(), 504u);
  EXPECT_EQ(std::memcmp(onDisk.data(), before, 504), 0);

  // Cleared first, or a load that did nothing would pass the comparison below.
  settings.SetRecord(TSettingsRecord{});
  LoadSettings(settings, messenger, QSize(800, 600));
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(std::memcmp(&settings.Record(), before, 504), 0);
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
    // Points loading at this row's own folder instead of the fixture's, and says whether the
    // folder is new.
    appdir::SetDataFolder(data.path(), row.justMade);
    if (row.folderInItsPlace) {
      // A folder with the file's name exists but cannot be read as a file. That is a failed read,
      // not a missing file, so the message is due even in a new folder.
      ASSERT_TRUE(QDir().mkdir(data.file(QStringLiteral("Vanto.dat"))));
    }
    settings.SetRecord(TSettingsRecord{});
    // A new messenger for each row, so the count below holds this row's messages alone.
    RecordingMessenger shown;
    LoadSettings(settings, shown, QSize(800, 600));
    EXPECT_EQ(shown.texts.size(), row.message ? 1 : 0);
    EXPECT_EQ(settings.MainWidth(), 520);  // the defaults either way
  }
}

TEST_F(SettingsTest, ShortFileFillsTheStartOnly) {
  // 64 bytes, enough to cover FontIndex at 0x24 and FontSize at 0x28 but to end long before
  // ReadMode at 0x1F5.
  std::string bytes(0x40, '\0');
  const std::int32_t fontIndex = 1, fontSize = 15;
  std::memcpy(&bytes[0x24], &fontIndex, 4);
  std::memcpy(&bytes[0x28], &fontSize, 4);
  folder.write("Vanto.dat", bytes);
  LoadSettings(settings, messenger, QSize(800, 600));
  // A file that is too short still counts as read: there is no message.
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(settings.FontIndex(), 1);
  EXPECT_EQ(settings.FontSize(), 15);
  // 0 and not the default 520: what a short file lacks is not made up from the defaults.
  EXPECT_EQ(settings.MainWidth(), 0);
  EXPECT_EQ(settings.ReadMode(), TReadMode::Japanese);
}

TEST_F(SettingsTest, LongFileIsReadToByte504) {
  std::string bytes(600, '\x01');
  folder.write("Vanto.dat", bytes);
  LoadSettings(settings, messenger, QSize(800, 600));
  // Offset 0x1F7, which is 503: the last byte of the record. The other 96 bytes of the file are
  // ignored.
  EXPECT_EQ(settings.Record().Reserved1F6[1], 1);
  EXPECT_EQ(settings.FontSize(), 0x01010101);
}

TEST_F(SettingsTest, OverlongLengthByteIsCutToCapacity) {
  ShortString<15> overlong;
  // The length claims 200 bytes where the text has room for 15, as a damaged file might. Get() has
  // to stop at the capacity instead of reading into the fields behind it.
  overlong.Length = 200;
  std::memcpy(overlong.Data, "ABCDEFGHIJKLMNO", 15);
  settings.SetJpVoiceName(overlong);
  EXPECT_EQ(settings.JpVoiceName().Get(), "ABCDEFGHIJKLMNO");
  settings.SetJpVoiceName("Very long voice name here");
  // Cut to "Very long voice", which is exactly 15 bytes.
  EXPECT_EQ(settings.JpVoiceName().Length, 15);
  // A shorter value keeps the leftovers behind its length.
  settings.SetJpVoiceName("Kei");
  EXPECT_EQ(settings.JpVoiceName().Get(), "Kei");
  // "Kei" overwrites only the first three bytes, so the fourth is still the "y" of "Very".
  EXPECT_EQ(settings.JpVoiceName().Data[3], 'y');
}

TEST_F(SettingsTest, FontNameFollowsFontIndex) {
  // A name that differs from both expected families, so a RewriteFontName that did nothing would
  // fail the first check.
  settings.SetFontName("whatever");
  settings.SetFontIndex(1);
  RewriteFontName(settings);
  EXPECT_EQ(DrillFontFamily(settings), QStringLiteral("ＭＳ Ｐ明朝"));
  settings.SetFontIndex(7);
  RewriteFontName(settings);
  // An index of 7 is accepted, and the family still reads as it did for 1.
  EXPECT_EQ(DrillFontFamily(settings), QStringLiteral("ＭＳ Ｐ明朝"));
  settings.SetFontIndex(0);
  RewriteFontName(settings);
  EXPECT_EQ(DrillFontFamily(settings), QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST_F(SettingsTest, UnwritableFileIsReported) {
  // A folder in the file's place cannot be replaced.
  QDir(folder.path()).mkdir("Vanto.dat");
  QString error;
  EXPECT_FALSE(SaveSettings(settings, &error));
  EXPECT_FALSE(error.isEmpty());
}

// Every change signal of one settings object, by its name.
class SignalLog {
 public:
  // Recording starts here, so changes made earlier are not in the log. Counting from
  // methodOffset() leaves out the signals inherited from QObject, such as destroyed. The spies are
  // found through the meta-object, so a new signal of the class is watched without a change here.
  explicit SignalLog(const TSettings& settings) {
    const QMetaObject& meta = TSettings::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
      const QMetaMethod method = meta.method(i);
      if (method.methodType() == QMetaMethod::Signal)
        spies_.emplace_back(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(&settings, method));
    }
  }
  // The signals emitted since the last call, each as often as it came.
  QStringList Take() {
    // The names come in the order in which the class declares its signals, not in the order of
    // emission. Tests that compare a whole list rely on this.
    QStringList names;
    for (auto& [name, spy] : spies_) {
      for (qsizetype n = 0; n < spy->count(); ++n) names << name;
      // Emptied so that the next call reports only what came after this one. This also discards
      // the arguments that Spy() gives access to.
      spy->clear();
    }
    return names;
  }
  // Gives the spy itself, for tests that look at a signal's arguments.
  QSignalSpy& Spy(const QString& name) {
    for (auto& [spyName, spy] : spies_)
      if (spyName == name) return *spy;
    // A misspelt signal name ends the test with an exception instead of passing as a signal that
    // never came.
    throw std::invalid_argument(name.toStdString());
  }

 private:
  // Held by pointer because a QSignalSpy can be neither copied nor moved, while the vector moves
  // its elements as it grows.
  std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies_;
};

ShortString<255> BlankCharacterFile() {
  ShortString<255> blank;
  // The length byte is filled as well and becomes 0x20, which is 32, so the value reads as a text
  // of 32 spaces with more spaces behind it.
  std::memset(&blank, 0x20, sizeof blank);
  return blank;
}

TEST_F(SettingsTest, ASetterSignalsItsFieldOnceAndTheSameValueAgainNothing) {
  // Every first value has to differ from the field's default, or the first call would have nothing
  // to signal. In the row with the cut text, "P" and "Q" are each the 16th byte, so both calls
  // store the same 15.
  const struct {
    const char* name;
    std::function<void(TSettings&)> set;
    std::function<void(TSettings&)> again;  // the value the field already holds
    QString signal;
  } rows[] = {
      {"number", [](TSettings& s) { s.SetFontSize(13); }, [](TSettings& s) { s.SetFontSize(13); },
       QStringLiteral("FontSizeChanged")},
      {"mask character", [](TSettings& s) { s.SetMaskChar(u'\u30FB'); }, [](TSettings& s) { s.SetMaskChar(u'\u30FB'); },
       QStringLiteral("MaskCharChanged")},
      {"byte enumeration", [](TSettings& s) { s.SetFileListStyle(kDetails); },
       [](TSettings& s) { s.SetFileListStyle(kDetails); }, QStringLiteral("FileListStyleChanged")},
      {"enumeration class", [](TSettings& s) { s.SetReadMode(TReadMode::English); },
       [](TSettings& s) { s.SetReadMode(TReadMode::English); }, QStringLiteral("ReadModeChanged")},
      {"text", [](TSettings& s) { s.SetCharacterFile("/c/kuma.png"); },
       [](TSettings& s) { s.SetCharacterFile("/c/kuma.png"); }, QStringLiteral("CharacterFileChanged")},
      {"text cut to its capacity, then another with the same first 15 bytes",
       [](TSettings& s) { s.SetEnVoiceName("ABCDEFGHIJKLMNOP"); },
       [](TSettings& s) { s.SetEnVoiceName("ABCDEFGHIJKLMNOQ"); }, QStringLiteral("EnVoiceNameChanged")},
      {"all the bytes of a text", [](TSettings& s) { s.SetCharacterFile(BlankCharacterFile()); },
       [](TSettings& s) { s.SetCharacterFile(std::string(32, ' ')); }, QStringLiteral("CharacterFileChanged")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TSettings fresh;
    // The defaults are set before the log exists, so their own signals are not counted.
    SetDefaultSettings(fresh, QSize(1920, 1080));
    SignalLog log(fresh);
    row.set(fresh);
    EXPECT_EQ(log.Take(), QStringList{row.signal});
    row.again(fresh);
    EXPECT_EQ(log.Take(), QStringList());
  }
}

TEST_F(SettingsTest, AValueSignalCarriesTheNewValue) {
  SignalLog log(settings);
  settings.SetMaskChar(u'\u30FB');
  settings.SetFontSize(17);
  // Fatal, since reading the first emission of an empty spy would be out of bounds.
  ASSERT_EQ(log.Spy(QStringLiteral("MaskCharChanged")).count(), 1);
  // The first index picks the emission, the second the argument.
  EXPECT_EQ(log.Spy(QStringLiteral("MaskCharChanged")).at(0).at(0).value<char16_t>(), u'\u30FB');
  ASSERT_EQ(log.Spy(QStringLiteral("FontSizeChanged")).count(), 1);
  EXPECT_EQ(log.Spy(QStringLiteral("FontSizeChanged")).at(0).at(0).value<std::int32_t>(), 17);
}

// Bytes behind a text's length are kept, as the file holds them, but read as nothing new.
TEST_F(SettingsTest, LeftoverBytesOfATextAreStoredWithoutASignal) {
  settings.SetJpVoiceName("Naoko");
  ShortString<15> same = settings.JpVoiceName();
  // "Naoko" has 5 bytes, so index 10 lies behind the text and does not change what it reads as.
  same.Data[10] = 'x';
  SignalLog log(settings);
  settings.SetJpVoiceName(same);
  EXPECT_EQ(log.Take(), QStringList());
  // The setter may not return early when the text is equal: it still has to store the bytes behind
  // it.
  EXPECT_EQ(settings.JpVoiceName().Data[10], 'x');
}

TEST_F(SettingsTest, DefaultsSignalWhatTheyChangeKeepTheActivePageAndTheSecondTimeNothing) {
  // A page other than the initial one, chosen before the log starts, so that a reset by the
  // defaults would show both as a signal and in the value.
  settings.SetActivePage(TPage::ListenRead);
  SignalLog log(settings);
  SetDefaultSettings(settings, QSize(1920, 1080));
  const QStringList first = log.Take();
  EXPECT_TRUE(first.contains(QStringLiteral("MainLeftChanged")));
  EXPECT_TRUE(first.contains(QStringLiteral("EnVoiceNameChanged")));
  EXPECT_FALSE(first.contains(QStringLiteral("ActivePageChanged")));
  EXPECT_FALSE(first.contains(QStringLiteral("FontIndexChanged")));  // its default is the zero it held
  // One signal for the whole call, even though a field could be written more than once on the way.
  EXPECT_EQ(first.count(QStringLiteral("MainLeftChanged")), 1);
  EXPECT_EQ(settings.ActivePage(), TPage::ListenRead);
  // The record already holds these values, so no field differs and nothing may be signalled.
  SetDefaultSettings(settings, QSize(1920, 1080));
  EXPECT_EQ(log.Take(), QStringList());
}

TEST_F(SettingsTest, ATakenRecordSignalsTheFieldsThatDifferAndKeepsEveryByte) {
  SetDefaultSettings(settings, QSize(1920, 1080));
  // A copy of the current record, so that only the four changes below can make a difference.
  TSettingsRecord record = settings.Record();
  record.FontSize = 14;
  record.MaskChar = u'\u30FB';
  record.Reserved1F6[0] = 7;       // no field: stored, not signalled
  record.EnVoiceName.Data[12] = 'q';  // behind the length: stored, not signalled
  SignalLog log(settings);
  settings.SetRecord(record);
  // Exactly the two changed fields, each once.
  EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("FontSizeChanged"), QStringLiteral("MaskCharChanged")}));
  // Compares the whole record, so the two unsignalled bytes must have been stored as well.
  EXPECT_EQ(std::memcmp(&settings.Record(), &record, sizeof record), 0);
}

// The options dialog opens its controls on the stored values: every default lies inside
// the range offered for its field.
TEST_F(SettingsTest, EveryDefaultLiesInsideItsFieldsRange) {
  SetDefaultSettings(settings, QSize(1920, 1080));
  // Counts the fields that were checked, so the test cannot pass merely because no field has a
  // bounded range.
  int bounded = 0;
// Expanded once for each value field. The range is a constant of TSettings named after the field,
// and fields without bounds are skipped. The casts bring numbers, characters and enumerations to
// one type that can be compared with the limits, and #name puts the field into the failure
// message.
#define VANTOLO_CHECK_VALUE(type, name, fallback, range)                                  \
  if (constexpr TSettingRange r = TSettings::k##name##Range; r.Bounded) {                \
    ++bounded;                                                                          \
    EXPECT_GE(static_cast<long long>(settings.name()), r.Min) << #name;                 \
    EXPECT_LE(static_cast<long long>(settings.name()), r.Max) << #name;                 \
  }
// Texts have no range, so their entries expand to nothing.
#define VANTOLO_CHECK_TEXT(capacity, name, fallback)
  // Walks the settings' own field list, so a field added there is checked here without further
  // work.
  VANTOLO_SETTINGS_FIELDS(VANTOLO_CHECK_VALUE, VANTOLO_CHECK_TEXT)
#undef VANTOLO_CHECK_VALUE
#undef VANTOLO_CHECK_TEXT
  EXPECT_GT(bounded, 0);
}

}  // namespace
