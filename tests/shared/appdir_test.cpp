#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "shared/appdir.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SetWritable(const QString& root, bool writable) {
  const QFile::Permissions rx = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                QFile::ReadOther | QFile::ExeOther;
  for (const QString& dir : {root + "/share/vantolo/基礎英文", root + "/share/vantolo", root + "/share", root + "/bin", root})
    QFile::setPermissions(dir, writable ? rx | QFile::WriteOwner : rx);
}

// A temporary HOME, and an installed prefix holding bin/ and share/vantolo/.
class DataFolderChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHome_ = qgetenv("HOME");
    savedDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", home_.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    prefix_ = root_.path() + "/usr";
    WriteFile(prefix_ + "/bin/Vantolo", "program");
    WriteFile(prefix_ + "/share/vantolo/Touch.wav", "RIFF");
    WriteFile(prefix_ + "/share/vantolo/基礎英文/a.txt", "installed lesson");
    SetWritable(prefix_, false);
  }
  void TearDown() override {
    SetWritable(prefix_, true);
    qputenv("HOME", savedHome_);
    if (savedDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", savedDataHome_);
  }
  QString bin() const { return prefix_ + "/bin"; }

  QTemporaryDir home_;
  QTemporaryDir root_;
  QString prefix_;
  QByteArray savedHome_;
  QByteArray savedDataHome_;
};

}  // namespace

TEST_F(DataFolderChoice, PortableFolderIsTheExecutablesOwn) {
  QTemporaryDir portable;
  WriteFile(portable.path() + "/Vantolo", "program");
  EXPECT_FALSE(appdir::IsInstalled(portable.path()));
  QString folder;
  ASSERT_TRUE(appdir::ChooseDataFolder(portable.path(), folder));
  EXPECT_EQ(folder, portable.path());
  EXPECT_FALSE(QFileInfo::exists(home_.path() + "/.local"));
}

TEST_F(DataFolderChoice, FirstStartSeedsLaterStartsKeepTheLearnersFiles) {
  EXPECT_TRUE(appdir::IsInstalled(bin()));
  const QString expected = home_.path() + "/.local/share/Vantolo";
  QString folder;
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder));
  EXPECT_EQ(folder, expected);
  EXPECT_EQ(ReadFile(expected + "/基礎英文/a.txt"), "installed lesson");
  EXPECT_EQ(ReadFile(expected + "/Touch.wav"), "RIFF");
  // The copies are the learner's to change, whatever the installed files allow.
  EXPECT_TRUE(QFileInfo(expected + "/基礎英文/a.txt").isWritable());
  EXPECT_TRUE(QDir(home_.path() + "/.local/share").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
              QStringList{"Vantolo"});

  WriteFile(expected + "/基礎英文/a.txt", "practised lesson");
  QFile::remove(expected + "/Touch.wav");
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder));
  EXPECT_EQ(folder, expected);
  EXPECT_EQ(ReadFile(expected + "/基礎英文/a.txt"), "practised lesson");
  EXPECT_FALSE(QFileInfo::exists(expected + "/Touch.wav"));
}

TEST_F(DataFolderChoice, XdgDataHomeIsHonoured) {
  qputenv("XDG_DATA_HOME", (home_.path() + "/data").toLocal8Bit());
  QString folder;
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder));
  EXPECT_EQ(folder, home_.path() + "/data/Vantolo");
  EXPECT_EQ(ReadFile(folder + "/基礎英文/a.txt"), "installed lesson");
}

TEST_F(DataFolderChoice, FolderThatCannotBeMadeIsReported) {
  WriteFile(home_.path() + "/file", "not a folder");
  qputenv("XDG_DATA_HOME", (home_.path() + "/file").toLocal8Bit());
  QString folder;
  QString error;
  EXPECT_FALSE(appdir::ChooseDataFolder(bin(), folder, &error));
  EXPECT_EQ(folder, home_.path() + "/file/Vantolo");
  EXPECT_FALSE(error.isEmpty());
}
