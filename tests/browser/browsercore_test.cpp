/*
 * Checks the widget-free part of the library browser: which names count as text files, how a tree
 * node becomes a folder path, how a folder on disk becomes a list of entries, and how a file time
 * is written. The name and path rules are pure functions tested from tables. The scanning tests
 * share a fixture that lays out a small folder tree afresh for each test; a test adds its own
 * links, pipes or rights, scans, and then looks entries up by name. A scan replaces what the list
 * held before, so one list can be used for several folders.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>

#include "browser/browsercore.h"
#include "support/tempdatafolder.h"

namespace {

// Sorting makes the comparison independent of the order in which the scan delivers entries.
// QString compares by code unit, so the Japanese name comes after the ASCII ones in the expected
// lists.
std::vector<QString> Names(const TEntryList& entries) {
  std::vector<QString> names;
  for (const auto& e : entries) names.push_back(e.Name);
  std::sort(names.begin(), names.end());
  return names;
}

// The pointer leads into the given list and is good only until that list is scanned into again. It
// is null when the name is absent, so callers assert on it before reading a field.
const TFileEntry* Find(const TEntryList& entries, const QString& name) {
  for (const auto& e : entries)
    if (e.Name == name) return &e;
  return nullptr;
}

}  // namespace

// Only what follows the last dot decides, so x.y.txt passes and notes.txt.bak does not. The part
// before the dot may be empty, but a trailing space or full-width letters make it another
// extension.
TEST(IsTextFileName, ExtensionFromTheLastDotCaseFolded) {
  const struct {
    const char* name;
    bool expected;
  } cases[] = {
      {"LESSON.TXT", true},   {"Lesson.Txt", true},     {"a.txt", true},       {"日本語.txt", true},
      {"x.y.txt", true},      {".txt", true},           {"notes.txt.bak", false}, {"readme", false},
      {"txt", false},         {"a.tx", false},          {"a.txtx", false},     {"a.", false},
      {"a.txt ", false},      {"a.ｔｘｔ", false},       {"a_txt", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTextFileName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

// Captions must match whole and with their case: a trailing space or an added digit is enough to
// make an ordinary folder name.
TEST(IsDataFolderCaption, ExactlyTheFiveCaptions) {
  const struct {
    const char* caption;
    bool expected;
  } cases[] = {
      {"Vanto", true},  {"ヘルプ", true},  {"エディタ", true}, {"設定オプション", true}, {"バージョン情報", true},
      {"vanto", false}, {"VANTO", false}, {"Vanto ", false}, {"ヘルプ2", false},      {"Lessons", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDataFolderCaption(QString::fromUtf8(c.caption)), c.expected) << c.caption;
}

// The first element is the root's caption and adds nothing to the path; the others are joined
// below the data folder. A first-level node with one of the five captions stands for the data
// folder itself, so Vanto under Vanto gives /data/Vantolo.
TEST(NodeToFolderPath, MapsNodesToFoldersWithoutTrailingSeparator) {
  const QString app = QStringLiteral("/data/Vantolo/");
  const struct {
    QStringList node;
    const char* expected;
  } cases[] = {
      {{"Vanto"}, "/data/Vantolo"},
      {{"Vanto", "Lessons"}, "/data/Vantolo/Lessons"},
      {{"Vanto", "初級"}, "/data/Vantolo/初級"},
      {{"Vanto", "ヘルプ"}, "/data/Vantolo"},
      {{"Vanto", "エディタ"}, "/data/Vantolo"},
      {{"Vanto", "設定オプション"}, "/data/Vantolo"},
      {{"Vanto", "バージョン情報"}, "/data/Vantolo"},
      {{"Vanto", "Vanto"}, "/data/Vantolo"},
      {{"Vanto", "a", "b"}, "/data/Vantolo/a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(NodeToFolderPath(app, c.node), QString::fromUtf8(c.expected)) << c.node.join('|').toStdString();
}

TEST(ItemPath, MainWindowAppliesTheDataFolderCaptionsTheOthersJoinDirectly) {
  // The two rules differ only for a special caption: for ヘルプ, NodeFolder gives /d/x.txt and
  // DirectJoin gives /d/ヘルプ/x.txt.
  const QString app = QStringLiteral("/d/");
  const struct {
    TItemPathRule rule;
    QStringList node;
    const char* expected;
  } cases[] = {
      {TItemPathRule::NodeFolder, {"Vanto"}, "/d/x.txt"},
      {TItemPathRule::NodeFolder, {"Vanto", "L1"}, "/d/L1/x.txt"},
      {TItemPathRule::NodeFolder, {"Vanto", "ヘルプ"}, "/d/x.txt"},
      {TItemPathRule::DirectJoin, {"Vanto"}, "/d/x.txt"},
      {TItemPathRule::DirectJoin, {"Vanto", "L1"}, "/d/L1/x.txt"},
      {TItemPathRule::DirectJoin, {"Vanto", "ヘルプ"}, "/d/ヘルプ/x.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ItemPath(c.rule, app, c.node, QStringLiteral("x.txt")), QString::fromUtf8(c.expected))
        << c.node.join('|').toStdString();
}

class ScanFolderTest : public ::testing::Test {
 protected:
  // The folder old.txt is named like a text file, so a test can tell whether files and folders are
  // separated by kind or by name. The names with a leading dot must stay out of every scan.
  void SetUp() override {
    data.write("a.txt", "abc");
    data.write("readme", "");
    data.write(".hidden.txt", "x");
    data.write(".a.txt.Ab12Cd.vantolo-part", "a save's temporary left by a kill");
    data.write("sub/inner.txt", "x");
    data.write(".hiddendir/x.txt", "x");
    QDir().mkpath(data.file("old.txt"));
    QDir().mkpath(data.file("日本語フォルダ"));
  }
  TempDataFolder data;
};

TEST_F(ScanFolderTest, ListsFilesAndFoldersButNoHiddenEntries) {
  TEntryList entries;
  ScanFolder(data.path(), entries);
  // The scan does not filter by extension, so readme is listed, and it does not descend, so
  // inner.txt is not.
  const std::vector<QString> expected = {"a.txt", "old.txt", "readme", "sub", "日本語フォルダ"};
  EXPECT_EQ(Names(entries), expected);
}

TEST_F(ScanFolderTest, RecordsSizeAndLastWriteTimeFolderSizeZero) {
  const QDateTime when(QDate(2003, 5, 12), QTime(9, 41, 7));
  {
    // ReadWrite keeps the three bytes that the size check below relies on, where WriteOnly alone
    // would truncate the file. The block closes the file before the folder is scanned.
    QFile f(data.file("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  TEntryList entries;
  ScanFolder(data.path(), entries);
  const TFileEntry* a = Find(entries, "a.txt");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Size, 3);
  EXPECT_EQ(a->LastWrite, when);
  const TFileEntry* folder = Find(entries, "old.txt");
  ASSERT_NE(folder, nullptr);
  // A folder is recorded with 0, not with the size the file system reports for a directory.
  EXPECT_EQ(folder->Size, 0);
  EXPECT_TRUE(folder->LastWrite.isValid());
}

TEST_F(ScanFolderTest, LinksCountAsTheirTargetsBrokenLinksAsEmptyFiles) {
  // The second argument is the link to be made. Size 3 below is that of a.txt, not the length of
  // the path stored in the link.
  ASSERT_TRUE(QFile::link(data.file("a.txt"), data.file("link.txt")));
  ASSERT_TRUE(QFile::link(data.file("nowhere.txt"), data.file("dangling.txt")));
  TEntryList entries;
  ScanFolder(data.path(), entries);
  const TFileEntry* link = Find(entries, "link.txt");
  const TFileEntry* dangling = Find(entries, "dangling.txt");
  ASSERT_NE(link, nullptr);
  ASSERT_NE(dangling, nullptr);
  EXPECT_EQ(link->Size, 3);
  EXPECT_EQ(dangling->Size, 0);
  EXPECT_TRUE(dangling->LastWrite.isValid());
}

TEST_F(ScanFolderTest, PipesSocketsAndDevicesAreLeftOutLikeSystemFiles) {
  // Opening a pipe would wait for a writer for ever; such entries are no lessons.
  ASSERT_EQ(mkfifo(QFile::encodeName(data.file("pipe.txt")).constData(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray sockPath = QFile::encodeName(data.file("socket.txt"));
  // The strict comparison leaves room for the terminating zero, which is there because addr was
  // zeroed. A temporary folder with too long a path stops the test here instead of overrunning the
  // array.
  ASSERT_LT(static_cast<std::size_t>(sockPath.size()), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sockPath.constData(), static_cast<std::size_t>(sockPath.size()));
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  // Links to a pipe and to a device are added because a link is judged by its target.
  ASSERT_TRUE(QFile::link(data.file("pipe.txt"), data.file("pipelink.txt")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), data.file("device.txt")));
  const std::vector<QString> expected = {"a.txt", "old.txt", "readme", "sub", "日本語フォルダ"};
  // The kind of an entry must be found out even when size and time are not wanted, so both modes
  // have to give the same names.
  for (bool details : {true, false}) {
    TEntryList entries;
    ScanFolder(data.path(), entries, details);
    EXPECT_EQ(Names(entries), expected) << details;
  }
  close(sock);
}

TEST_F(ScanFolderTest, NamesOnlyWithoutDetails) {
  TEntryList entries;
  ScanFolder(data.path(), entries, false);
  const TFileEntry* a = Find(entries, "a.txt");
  ASSERT_NE(a, nullptr);
  // The file holds 3 bytes, so 0 shows that the details were not read.
  EXPECT_EQ(a->Size, 0);
  EXPECT_FALSE(a->LastWrite.isValid());
}

TEST_F(ScanFolderTest, AFolderThatCannotBeEnumeratedGivesAnEmptyList) {
  TEntryList entries;
  ScanFolder(data.path(), entries);
  ASSERT_FALSE(entries.empty());
  for (const QString& folder : {data.file("missing"), data.file("a.txt"), QString()}) {
    // Filling the list again before each bad folder matters: otherwise the second and third rounds
    // would start from an empty list and prove nothing.
    ScanFolder(data.path(), entries);
    ScanFolder(folder, entries);
    EXPECT_TRUE(entries.empty()) << folder.toStdString();
  }
}

TEST_F(ScanFolderTest, AFolderWithoutAccessGivesAnEmptyList) {
  if (geteuid() == 0) GTEST_SKIP() << "access rights do not bind the superuser";
  data.write("locked/x.txt", "x");
  ASSERT_TRUE(QFile::setPermissions(data.file("locked"), QFileDevice::Permissions()));
  TEntryList entries;
  ScanFolder(data.file("locked"), entries);
  EXPECT_TRUE(entries.empty());
  // Without these rights this user could not delete the folder's contents afterwards.
  QFile::setPermissions(data.file("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ScanFolderTest, IsShellFolderOnlyForFolders) {
  ASSERT_TRUE(QFile::link(data.file("sub"), data.file("link")));
  const struct {
    QString path;
    bool expected;
  } cases[] = {
      {data.file("sub"), true},  {data.file("old.txt"), true}, {data.file("link"), true},
      {data.file("a.txt"), false}, {data.file("missing"), false}, {QString(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsShellFolder(c.path), c.expected) << c.path.toStdString();
}

TEST(FileTimeText, OneFixedShortFormInEveryLocale) {
  // Seconds are cut off, not rounded: 23:59:59.500 stays 23:59 and does not move to the next day.
  const struct {
    QTime time;
    const char* expected;
  } cases[] = {
      {QTime(9, 41, 7, 999), "2003/05/12 09:41"},
      {QTime(23, 59, 59, 500), "2003/05/12 23:59"},
      {QTime(0, 0, 0), "2003/05/12 00:00"},
      {QTime(6, 5, 0), "2003/05/12 06:05"},
  };
  // A default-constructed QLocale takes the current default, which is put back after the loop so
  // that other tests do not inherit the last locale. Arabic (Egypt) is included because
  // locale-aware formatting there uses other digits.
  const QLocale before;
  for (const QLocale& locale : {QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
    QLocale::setDefault(locale);
    for (const auto& c : cases)
      EXPECT_EQ(FileTimeText(QDateTime(QDate(2003, 5, 12), c.time)), QString::fromUtf8(c.expected))
          << locale.name().toStdString();
  }
  QLocale::setDefault(before);
  EXPECT_EQ(FileTimeText(QDateTime()), QString());
}

TEST(FileTimeText, ConvertsToLocalTime) {
  const QDateTime utc(QDate(2010, 1, 2), QTime(3, 4, 5), Qt::UTC);
  // The expected text is computed because it depends on the machine's time zone; in a zone at UTC
  // it is 2010/01/02 03:04.
  EXPECT_EQ(FileTimeText(utc), utc.toLocalTime().toString(QStringLiteral("yyyy/MM/dd hh:mm")));
}
