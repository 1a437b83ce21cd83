#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <random>

#include "platform/help/chmfile.h"
#include "platform/help/helpsitemap.h"
#include "platform/help/helptext.h"

namespace {

QByteArray FixtureBytes() {
  QFile f(QStringLiteral(FIXTURE_CHM));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

TEST(ChmFile, ReadsTheCompiledFixture) {
  QString error;
  const auto chm = TChmFile::Open(QStringLiteral(FIXTURE_CHM), &error);
  ASSERT_TRUE(chm) << error.toStdString();
  EXPECT_EQ(chm->DefaultTopic(), QStringLiteral("/index.html"));
  EXPECT_EQ(chm->ContentsFile(), QStringLiteral("/Fixture.hhc"));
  EXPECT_EQ(chm->IndexFile(), QStringLiteral("/Fixture.hhk"));
  EXPECT_EQ(chm->Title(), QStringLiteral("Fixture Help"));
  for (const char* name : {"/index.html", "/second.html", "/sub/third.html", "/img/dot.xpm"})
    EXPECT_TRUE(chm->Files().contains(QString::fromUtf8(name))) << name;
  // Object names are looked up without regard to letter case or a leading "/".
  const std::optional<QByteArray> page = chm->Read(QStringLiteral("SUB/Third.HTML"));
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->contains("full width"));
  EXPECT_FALSE(chm->Read(QStringLiteral("/nothing.html")));
  EXPECT_FALSE(chm->Read(QString(600, QLatin1Char('x'))));
  const std::optional<QByteArray> image = chm->Read(QStringLiteral("/img/dot.xpm"));
  ASSERT_TRUE(image);
  EXPECT_EQ(QImage::fromData(*image).size(), QSize(4, 3));
}

TEST(ChmFile, MissingEmptyAndForeignFilesAreRefused) {
  QTemporaryDir dir;
  struct Row {
    const char* name;
    QByteArray bytes;
  };
  const Row rows[] = {
      {"empty.chm", QByteArray()},
      {"text.chm", QByteArray("This is not a help file at all, only some text that is long enough.").repeated(3)},
      {"header-only.chm", FixtureBytes().left(0x60)},
      {"half.chm", FixtureBytes().left(FixtureBytes().size() / 2)},
  };
  QString error;
  EXPECT_FALSE(TChmFile::Open(dir.filePath(QStringLiteral("missing.chm")), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(TChmFile::Open(dir.path(), &error)) << "a folder";
  for (const Row& r : rows) {
    error.clear();
    EXPECT_FALSE(TChmFile::Open(WriteFile(dir, QString::fromUtf8(r.name), r.bytes), &error)) << r.name;
    EXPECT_FALSE(error.isEmpty()) << r.name;
  }
}

// Damage that makes the library divide by zero or loop for ever is refused before it reads.
TEST(ChmFile, DirectoryDamageTheLibraryCannotSurviveIsRefused) {
  QTemporaryDir dir;
  const QByteArray good = FixtureBytes();
  const QByteArray resetTable(
      "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable");
  const qsizetype entry = good.indexOf(resetTable);
  ASSERT_GT(entry, 0);
  // The first directory chunk follows the 0x54-byte directory header.
  qint64 dirOffset = 0;
  std::memcpy(&dirOffset, good.constData() + 0x48, sizeof dirOffset);
  const qsizetype chunk = static_cast<qsizetype>(dirOffset) + 0x54;
  ASSERT_EQ(good.mid(chunk, 4), QByteArray("PMGL"));

  struct Row {
    const char* name;
    qsizetype at;
    QByteArray bytes;
  };
  const Row rows[] = {
      {"an object in a third space", entry + resetTable.size(), QByteArray("\x02")},
      {"a listing chunk followed by itself", chunk + 0x10, QByteArray(4, '\0')},
      {"a chunk with more free space than room", chunk + 4, QByteArray("\xff\x7f\0\0", 4)},
      {"a name running past its chunk", chunk + 0x14, QByteArray("\xff\xff\x7f")},
      {"a directory header of another version", chunk - 0x54 + 4, QByteArray("\x07")},
  };
  for (const Row& r : rows) {
    QByteArray bad = good;
    bad.replace(r.at, r.bytes.size(), r.bytes);
    QString error;
    EXPECT_FALSE(TChmFile::Open(WriteFile(dir, QStringLiteral("bad.chm"), bad), &error)) << r.name;
    EXPECT_FALSE(error.isEmpty()) << r.name;
  }
}

// Where the compression tables of a help file compiled here begin: the reset table
// (version 2, entries of 8 bytes from 0x28) and the LZX control data.
qsizetype ResetTableAt(const QByteArray& file) {
  for (qsizetype i = 0; i + 0x28 <= file.size(); ++i)
    if (file.mid(i, 4) == QByteArray("\x02\0\0\0", 4) && file.mid(i + 8, 8) == QByteArray("\x08\0\0\0\x28\0\0\0", 8))
      return i;
  return -1;
}
qsizetype ControlDataAt(const QByteArray& file) { return file.indexOf("LZXC") - 4; }

quint64 Field(const QByteArray& file, qsizetype at, int bytes) {
  quint64 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(file[at + i]);
  return v;
}
void SetField(QByteArray& file, qsizetype at, int bytes, quint64 value) {
  for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The library reads a compressed block into a buffer of the block length and 6144
// bytes, and works out the blocks between resets in 32 bits, trusting both: lengths
// that break them overflowed its heap ("double free or corruption") or divided by zero.
TEST(ChmFile, CompressionLengthsTheLibraryTrustsAreRefusedWhenTheyDoNotHold) {
  QFile shipped(QStringLiteral(VANTOLO_HELP_CHM));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray good = shipped.readAll();
  const qsizetype table = ResetTableAt(good), control = ControlDataAt(good);
  ASSERT_GT(table, 0);
  ASSERT_GT(control, 0);
  const quint64 blocks = Field(good, table + 4, 4);
  ASSERT_GE(blocks, 4u) << "the shipped help has several compressed blocks";
  ASSERT_EQ(Field(good, table + 0x20, 8), 0x8000u);
  ASSERT_EQ(Field(good, control + 8, 4), 2u);   // lengths in frames of 0x8000
  ASSERT_EQ(Field(good, control + 0x10, 4), 2u);  // a window of two frames
  // Block 2 made one byte longer than the library's buffer, the addresses still rising.
  const quint64 pastBuffer = Field(good, table + 0x28 + 2 * 8, 8) + 0x8000 + 6144 + 1;
  ASSERT_LT(pastBuffer, Field(good, table + 0x28 + 4 * 8, 8));

  struct Row {
    const char* name;
    std::function<void(QByteArray&)> damage;
  };
  const Row rows[] = {
      {"a block length the compressed blocks do not fit", [&](QByteArray& f) { SetField(f, table + 0x20, 8, 23501); }},
      {"a block length of two frames", [&](QByteArray& f) { SetField(f, table + 0x20, 8, 0x10000); }},
      {"a compressed block longer than the library's buffer",
       [&](QByteArray& f) { SetField(f, table + 0x28 + 3 * 8, 8, pastBuffer); }},
      {"the last block running past its buffer to the compressed length",
       [&](QByteArray& f) {
         for (quint64 b = 1; b < blocks; ++b) SetField(f, table + 0x28 + b * 8, 8, Field(good, table + 0x28 + 8, 8));
       }},
      {"blocks between resets beyond 32 bits",
       [&](QByteArray& f) {
         SetField(f, control + 0x0C, 4, 0x10000);
         SetField(f, control + 0x14, 4, 0x10000);
       }},
      {"a reset interval beyond 32 bits", [&](QByteArray& f) { SetField(f, control + 0x0C, 4, 0x20002); }},
  };
  QTemporaryDir dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QByteArray bad = good;
    r.damage(bad);
    QString error;
    const auto chm = TChmFile::Open(WriteFile(dir, QStringLiteral("Vanto.chm"), bad), &error);
    EXPECT_FALSE(chm);
    EXPECT_FALSE(error.isEmpty());
    // What a wrong verdict would lead to: the library reading every page.
    if (chm)
      for (const QString& name : chm->Files()) (void)chm->Read(name);
  }
  EXPECT_TRUE(TChmFile::Open(WriteFile(dir, QStringLiteral("Vanto.chm"), good)));
}

// Damaged copies of the fixture: the reader either refuses them or reads what it can,
// and never reads outside its buffers (the sanitizer build watches).
TEST(ChmFile, DamagedFilesNeverCrashTheReader) {
  QTemporaryDir dir;
  const QByteArray good = FixtureBytes();
  ASSERT_GT(good.size(), 0x1000);
  std::mt19937 random(20261222);
  int opened = 0;
  for (int round = 0; round < 1000; ++round) {
    QByteArray bad = good;
    std::uniform_int_distribution<qsizetype> anywhere(0, good.size() - 1);
    switch (round % 4) {
      case 0:  // a few bytes anywhere
        for (int i = 0; i < 8; ++i) bad[anywhere(random)] = static_cast<char>(random());
        break;
      case 1:  // the headers and the directory
        for (int i = 0; i < 4; ++i)
          bad[std::uniform_int_distribution<qsizetype>(0, 0x1000)(random)] = static_cast<char>(random());
        break;
      case 2:  // cut short
        bad.truncate(anywhere(random));
        break;
      default:  // a run of 0xFF, which makes lengths and offsets huge
        bad.replace(anywhere(random) & ~qsizetype(7), 8, QByteArray(8, '\xff'));
        break;
    }
    const QString path = WriteFile(dir, QStringLiteral("bad%1.chm").arg(round), bad);
    const auto chm = TChmFile::Open(path);
    if (!chm) continue;
    ++opened;
    for (const QString& name : chm->Files()) {
      const std::optional<QByteArray> bytes = chm->Read(name);
      if (bytes && name.endsWith(QLatin1String(".hhc"))) ParseSitemap(DecodeHelpText(*bytes));
      if (bytes && name.endsWith(QLatin1String(".html"))) HtmlPlainText(DecodeHelpText(*bytes));
    }
  }
  // Damage in the pages' contents still leaves a readable directory.
  EXPECT_GT(opened, 0);
}

}  // namespace
