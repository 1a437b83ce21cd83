// File-system names held losslessly, opened by their bytes, shown decoded.
#include <cerrno>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "shared/atomicfile.h"
#include "shared/fsname.h"
#include "shared/textrules.h"

namespace {

// Entries of a folder as the file system lists them (Qt cannot name every one).
std::vector<std::string> Entries(const QByteArray& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.constData())) {
    while (const dirent* d = ::readdir(dir))
      if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.emplace_back(d->d_name);
    ::closedir(dir);
  }
  return names;
}

// 練習 in code page 932.
const QByteArray kSjisName("\x97\xFB\x8F\x4B.txt");

TEST(FsName, BytesComeBackWhateverTheyAre) {
  const QByteArray cases[] = {
      QByteArray("plain.txt"), QByteArray("\xE7\xB7\xB4\xE7\xBF\x92.txt"),  // UTF-8 練習
      kSjisName, QByteArray("\xFF\xFE\x80.txt"), QByteArray("a\x83\x5C" "b"),  // ソ: trail byte 5C
      QByteArray("\xED\xB2\x80"),  // a surrogate in UTF-8 form is not UTF-8
  };
  for (const QByteArray& bytes : cases) {
    const QString name = fsname::FromNative(bytes);
    EXPECT_EQ(fsname::ToNative(name), bytes) << bytes.toHex().toStdString();
    EXPECT_EQ(fsname::ToNative(QStringLiteral("/data/") + name), QByteArray("/data/") + bytes);
  }
  EXPECT_EQ(fsname::FromNative("\xE7\xB7\xB4\xE7\xBF\x92.txt"), QStringLiteral("練習.txt"));
  EXPECT_FALSE(fsname::HasRawBytes(QStringLiteral("練習.txt")));
  EXPECT_TRUE(fsname::HasRawBytes(fsname::FromNative(kSjisName)));
}

TEST(FsName, ShownAsUtf8ElseCodePage932ElseWithReplacementCharacters) {
  const struct {
    const char* name;
    QByteArray bytes;
    QString shown;
  } cases[] = {
      {"utf-8", QByteArray("\xE7\xB7\xB4\xE7\xBF\x92.txt"), QStringLiteral("練習.txt")},
      {"code page 932", kSjisName, QStringLiteral("練習.txt")},
      {"neither", QByteArray("\xFF\xFE.txt"), QStringLiteral("\uFFFD\uFFFD.txt")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fsname::Display(fsname::FromNative(c.bytes)), c.shown) << c.name;
    // Under a UTF-8 folder only the name that needs it is decoded.
    EXPECT_EQ(fsname::Display(QStringLiteral("/データ/") + fsname::FromNative(c.bytes)),
              QStringLiteral("/データ/") + c.shown)
        << c.name;
  }
}

TEST(FsName, FilesAreReadAndReplacedByTheirBytes) {
  QTemporaryDir dir;
  const QByteArray native = QFile::encodeName(dir.path()) + "/" + kSjisName;
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0640);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "old", 3), 3);
  ::close(fd);
  const QString path = dir.path() + QLatin1Char('/') + fsname::FromNative(kSjisName);

  std::string bytes;
  ASSERT_TRUE(textrules::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "old");
  QString error;
  ASSERT_TRUE(atomicfile::Replace(path, "new bytes", &error)) << error.toStdString();
  ASSERT_TRUE(textrules::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "new bytes");
  // The same file, its permissions kept, and no other file beside it.
  struct stat st {};
  ASSERT_EQ(::stat(native.constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(QFile::encodeName(dir.path())), std::vector<std::string>{kSjisName.toStdString()});

  // A failure before the rename leaves the old file whole and no temporary behind.
  atomicfile::SetBeforeRenameHook([](const QString&) { return EIO; });
  EXPECT_FALSE(atomicfile::Replace(path, "lost", &error));
  atomicfile::SetBeforeRenameHook(nullptr);
  ASSERT_TRUE(textrules::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "new bytes");
  EXPECT_EQ(Entries(QFile::encodeName(dir.path())), std::vector<std::string>{kSjisName.toStdString()});
  // A missing folder is reported with the system's reason.
  EXPECT_FALSE(atomicfile::Replace(dir.path() + QStringLiteral("/none/") + fsname::FromNative(kSjisName), "x", &error));
  EXPECT_FALSE(error.isEmpty());
  ::unlink(native.constData());  // a name Qt cannot remove
}

}  // namespace
