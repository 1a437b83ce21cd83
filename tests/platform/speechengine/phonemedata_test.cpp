// What tells at start whether espeak-ng can speak and with which voices, without
// loading it: its data folder, the four phoneme files there and the sample rate
// phondata was made for, and the languages of its voice files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "platform/sound/audiomixer.h"
#include "platform/speechengine/speechengine.h"

namespace {

// Eight bytes of a phondata header: a version, then the sample rate little-endian.
QByteArray PhondataHead(unsigned rate) {
  // The length is given because the last of the four bytes is zero: taken as a C string, the
  // literal would end after three.
  QByteArray head("\x01\x48\x01\x00", 4);
  // The lowest byte goes first: 16000 is 0x3E80 and is written as 80 3E 00 00.
  for (int i = 0; i < 4; ++i) head.append(static_cast<char>((rate >> (8 * i)) & 0xFF));
  return head + QByteArray(32, '\0');
}

// The assertion leaves only this helper when the file does not open, and the calling test runs on
// with a failure noted. The bytes are on disk once the QFile goes out of scope, so a check may
// follow the call directly.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// A data folder as espeak-ng needs it, then changed by the row.
struct TRow {
  const char* name;
  std::function<void(const QString& folder)> spoil;
  const char* file;    // the file the reason names; null: no reason
  const char* reason;  // a part of the reason
};

// Each row starts from a complete folder and damages one thing in it, so the reason found can only
// come from that damage.
TEST(PhonemeData, NamesTheFileAndTheReason) {
  const unsigned rate = static_cast<unsigned>(sound::kSampleRate);
  const TRow rows[] = {
      {"every file there", [](const QString&) {}, nullptr, nullptr},
      {"phontab missing", [](const QString& f) { QFile::remove(f + "/phontab"); }, "phontab", "No such file"},
      {"phonindex missing", [](const QString& f) { QFile::remove(f + "/phonindex"); }, "phonindex", "No such file"},
      {"intonations missing", [](const QString& f) { QFile::remove(f + "/intonations"); }, "intonations",
       "No such file"},
      {"phondata a folder",
       [](const QString& f) {
         // The file has to go first, since a folder cannot be made under a name that is taken.
         QFile::remove(f + "/phondata");
         QDir(f).mkdir("phondata");
       },
       "phondata", "Is a directory"},
      {"phondata shorter than its header", [](const QString& f) { Write(f + "/phondata", "\x01\x48"); }, "phondata",
       "too short"},
      {"phondata for 16 kHz", [](const QString& f) { Write(f + "/phondata", PhondataHead(16000)); }, "phondata",
       "sample rate"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    // A new folder for each row keeps the damage of one row out of the next.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    for (const char* name : {"phontab", "phonindex", "intonations"}) Write(folder + "/" + name, QByteArray(64, 'x'));
    Write(folder + "/phondata", PhondataHead(rate));
    row.spoil(folder);
    const std::string reason = speechengine::CheckPhonemeData(folder.toStdString());
    // An empty reason means that the data can be used. The row must end here, because its file and
    // reason are null and cannot be searched for.
    if (!row.file) {
      EXPECT_EQ(reason, "");
      continue;
    }
    // The full path with the colon after it is looked for, so a reason that names another of the
    // four files does not pass.
    EXPECT_NE(reason.find(folder.toStdString() + "/" + row.file + ":"), std::string::npos) << reason;
    EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
  }
}

// With an empty name the path looked for is "/phontab", at the root of the file system, and the
// reason has to say that it is not there.
TEST(PhonemeData, EmptyFolderNameIsNoFolder) {
  EXPECT_NE(speechengine::CheckPhonemeData("").find("/phontab: No such file"), std::string::npos);
}

}  // namespace

namespace {

// Missing parent folders are made as well, so one call is enough for a path such as lang/jpx.
void MakeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }

// The order is the named folder's espeak-ng-data, the named folder itself, the one in the home
// folder, then the one beside the library. A null or empty name falls through to home, as does a
// folder that does not exist.
TEST(EspeakDataFolder, FollowsEspeaksOwnOrder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string root = dir.path().toStdString();
  MakeFolder(dir.path() + "/named/espeak-ng-data");
  MakeFolder(dir.path() + "/bare");
  MakeFolder(dir.path() + "/home/espeak-ng-data");
  MakeFolder(dir.path() + "/emptyhome");
  // The rows keep pointers from c_str(), so these strings have to outlive the table. The library
  // folder is never created: the last choice is returned without a look at whether it exists.
  const std::string named = root + "/named", bare = root + "/bare", home = root + "/home";
  const std::string emptyHome = root + "/emptyhome", missing = root + "/missing", lib = "/usr/lib/x";
  struct TCase {
    const char* name;
    const char* dataPath;
    const char* home;
    std::string expected;
  };
  const TCase cases[] = {
      {"the named folder's espeak-ng-data", named.c_str(), home.c_str(), named + "/espeak-ng-data"},
      {"the named folder itself", bare.c_str(), home.c_str(), bare},
      {"a named folder that is missing: home", missing.c_str(), home.c_str(), home + "/espeak-ng-data"},
      {"nothing named: home", nullptr, home.c_str(), home + "/espeak-ng-data"},
      {"an empty name: home", "", home.c_str(), home + "/espeak-ng-data"},
      {"a home without it: beside the library", nullptr, emptyHome.c_str(), lib + "/espeak-ng-data"},
      {"no home: beside the library", nullptr, nullptr, lib + "/espeak-ng-data"},
  };
  for (const TCase& c : cases) EXPECT_EQ(speechengine::EspeakDataFolder(c.dataPath, c.home, lib), c.expected) << c.name;
}

// The folders hold one voice file for each case, and the expected list shows what is left: names
// in small letters, without their priority, from subfolders and from the voices folder itself.
TEST(EspeakLanguages, EveryLanguageLineOfTheVoiceFilesButMbrolas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString f = dir.path();
  MakeFolder(f + "/lang/jpx");
  MakeFolder(f + "/lang/gmw");
  MakeFolder(f + "/voices/!v");
  MakeFolder(f + "/voices/mb");
  Write(f + "/lang/jpx/ja", "name Japanese\nlanguage ja\nphonemes ja\n");
  // Two languages, a priority, leading blanks and capitals.
  Write(f + "/lang/gmw/en-US", "name English (America)\n  language En-US 2\nlanguage en 3\n");
  // A commented language line gives no language, so "xx" must not turn up.
  Write(f + "/lang/gmw/none", "name No language\n// language xx is a comment\n");
  Write(f + "/voices/!v/f2", "language variant\nname f2\n");
  // This file names en-us a second time. If it were read, the list would hold en-us twice and the
  // comparison would fail.
  Write(f + "/voices/mb/mb-us1", "name mbrola us1\nlanguage en-us 8\nmbrola us1\n");
  Write(f + "/voices/de", "language de\n");
  std::vector<std::string> languages = speechengine::EspeakLanguages(f.toStdString());
  // The order in which the files are found is not part of the check, so the names are sorted
  // first.
  std::sort(languages.begin(), languages.end());
  EXPECT_EQ(languages, (std::vector<std::string>{"de", "en", "en-us", "ja", "variant"}));
  EXPECT_TRUE(speechengine::EspeakLanguages((f + "/missing").toStdString()).empty());
}

}  // namespace
