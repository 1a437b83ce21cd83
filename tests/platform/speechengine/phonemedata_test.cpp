// The check that tells at start whether espeak-ng can speak, without starting it:
// the four phoneme files of its data folder, and the sample rate phondata was made for.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/sound/audiomixer.h"
#include "platform/speechengine/speechengine.h"

namespace {

// Eight bytes of a phondata header: a version, then the sample rate little-endian.
QByteArray PhondataHead(unsigned rate) {
  QByteArray head("\x01\x48\x01\x00", 4);
  for (int i = 0; i < 4; ++i) head.append(static_cast<char>((rate >> (8 * i)) & 0xFF));
  return head + QByteArray(32, '\0');
}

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
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    for (const char* name : {"phontab", "phonindex", "intonations"}) Write(folder + "/" + name, QByteArray(64, 'x'));
    Write(folder + "/phondata", PhondataHead(rate));
    row.spoil(folder);
    const std::string reason = speechengine::CheckPhonemeData(folder.toStdString());
    if (!row.file) {
      EXPECT_EQ(reason, "");
      continue;
    }
    EXPECT_NE(reason.find(folder.toStdString() + "/" + row.file + ":"), std::string::npos) << reason;
    EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
  }
}

TEST(PhonemeData, EmptyFolderNameIsNoFolder) {
  EXPECT_NE(speechengine::CheckPhonemeData("").find("/phontab: No such file"), std::string::npos);
}

}  // namespace
