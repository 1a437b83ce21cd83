#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>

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
  QString installed() const { return prefix_ + "/share/vantolo"; }
  QString learner() const { return home_.path() + "/.local/share/Vantolo"; }
  // Changes the installed data as a new package would.
  void Install(const std::map<QString, QByteArray>& files, const QStringList& removed = {}) {
    SetWritable(prefix_, true);
    for (const auto& [name, bytes] : files) {
      const QString path = installed() + "/" + name;
      QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      WriteFile(path, bytes);
    }
    for (const QString& name : removed) QFile::remove(installed() + "/" + name);
    SetWritable(prefix_, false);
  }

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
  appdir::TChoiceNotes notes;
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder, nullptr, &notes));
  EXPECT_EQ(folder, expected);
  EXPECT_TRUE(notes.Created);
  EXPECT_TRUE(notes.UpdateError.isEmpty()) << notes.UpdateError.toStdString();
  EXPECT_EQ(ReadFile(expected + "/基礎英文/a.txt"), "installed lesson");
  EXPECT_EQ(ReadFile(expected + "/Touch.wav"), "RIFF");
  // The copies are the learner's to change, whatever the installed files allow.
  EXPECT_TRUE(QFileInfo(expected + "/基礎英文/a.txt").isWritable());
  EXPECT_TRUE(QDir(home_.path() + "/.local/share").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
              QStringList{"Vantolo"});

  WriteFile(expected + "/基礎英文/a.txt", "practised lesson");
  QFile::remove(expected + "/Touch.wav");
  notes = {};
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder, nullptr, &notes));
  EXPECT_EQ(folder, expected);
  EXPECT_FALSE(notes.Created);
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

namespace {

// Runs check in a child process that sees folder mounted read-only; its exit status
// is check's result, 77 when no such mount can be made here.
int OnReadOnlyMount(const QString& folder, const std::function<int()>& check) {
  const QByteArray path = QFile::encodeName(folder);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      _exit(77);
    _exit(check());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

TEST_F(DataFolderChoice, InstalledIsTheLayoutNotWhetherTheFolderCanBeWritten) {
  QTemporaryDir other;
  const QString lone = other.path() + "/bin";  // a "bin" without share/vantolo beside it
  WriteFile(lone + "/Vantolo", "program");
  const QString libexec = prefix_ + "/libexec";  // beside share/vantolo, but no "bin"
  SetWritable(prefix_, true);
  WriteFile(libexec + "/Vantolo", "program");
  SetWritable(prefix_, false);
  QTemporaryDir portable;
  WriteFile(portable.path() + "/Vantolo", "program");
  QFile::setPermissions(portable.path(), QFile::ReadOwner | QFile::ExeOwner);
  const struct {
    const char* name;
    QString folder;
    bool installed;
  } rows[] = {
      {"<prefix>/bin beside <prefix>/share/vantolo", bin(), true},
      {"a bin folder with no installed data", lone, false},
      {"installed data but no bin folder", libexec, false},
      {"a portable folder without write permission", portable.path(), false},
  };
  for (const auto& row : rows) EXPECT_EQ(appdir::IsInstalled(row.folder), row.installed) << row.name;
  QFile::setPermissions(portable.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DataFolderChoice, AReadOnlyPortableCopyKeepsItsOwnFolder) {
  QTemporaryDir portable;
  WriteFile(portable.path() + "/Vantolo", "program");
  WriteFile(portable.path() + "/Vanto.dat", QByteArray(504, '\0'));
  const QString local = home_.path() + "/.local";
  // Even a user who may write everywhere cannot write on a read-only disk.
  const int result = OnReadOnlyMount(portable.path(), [&] {
    QString folder;
    if (appdir::IsInstalled(portable.path())) return 1;
    if (!appdir::ChooseDataFolder(portable.path(), folder) || folder != portable.path()) return 2;
    if (QFileInfo::exists(local)) return 3;
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no read-only mount can be made here";
  EXPECT_EQ(result, 0) << "1: taken for installed, 2: another data folder, 3: a folder made in the home";
}

// A later package over a learner's folder: new files come, files the learner left as
// installed follow the package, and what the learner changed, removed or renamed stays so.
TEST_F(DataFolderChoice, AnUpgradeAddsAndReplacesButNeverTouchesTheLearnersChanges) {
  Install({{"基礎英文/b.txt", "b1"}, {"基礎英文/c.txt", "c1"}, {"中級/e.txt", "e1"}, {"Vanto.chm", "help 1"}});
  QString folder;
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder));
  ASSERT_EQ(folder, learner());
  // The learner practises and tidies up.
  WriteFile(learner() + "/基礎英文/b.txt", "b with the learner's figures");
  QFile::remove(learner() + "/基礎英文/c.txt");
  ASSERT_TRUE(QDir().rename(learner() + "/中級", learner() + "/私の中級"));
  WriteFile(learner() + "/mine.txt", "the learner's own");
  WriteFile(learner() + "/Vanto.dat", "settings");

  Install({{"基礎英文/a.txt", "installed lesson, second edition"},
           {"基礎英文/b.txt", "b2"},
           {"基礎英文/c.txt", "c2"},
           {"基礎英文/f.txt", "f2"},
           {"中級/e.txt", "e2"},
           {"中級/g.txt", "g2"},
           {"上級/h.txt", "h2"},
           {"mine.txt", "shipped mine"},
           {"Vanto.chm", "help 2"},
           {"Touch.wav", "RIFF2"}});
  appdir::TChoiceNotes notes;
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder, nullptr, &notes));
  EXPECT_FALSE(notes.Created);
  EXPECT_TRUE(notes.UpdateError.isEmpty()) << notes.UpdateError.toStdString();
  const struct {
    const char* path;
    QByteArray want;  // empty: no such file
  } rows[] = {
      {"基礎英文/a.txt", "installed lesson, second edition"},  // unchanged by the learner: replaced
      {"Touch.wav", "RIFF2"},
      {"Vanto.chm", "help 2"},
      {"基礎英文/b.txt", "b with the learner's figures"},  // changed: kept
      {"基礎英文/c.txt", ""},                             // removed: stays removed
      {"基礎英文/f.txt", "f2"},                           // new: added
      {"上級/h.txt", "h2"},                               // new folder: added
      {"私の中級/e.txt", "e1"},                           // the renamed folder is the learner's
      {"中級/e.txt", ""},                                 // and the old name stays gone,
      {"中級/g.txt", ""},                                 // new files in it included
      {"mine.txt", "the learner's own"},                  // the learner's file of a shipped name
      {"Vanto.dat", "settings"},
  };
  for (const auto& row : rows) {
    const QString path = learner() + "/" + QString::fromUtf8(row.path);
    EXPECT_EQ(QFileInfo::exists(path), !row.want.isEmpty()) << row.path;
    EXPECT_EQ(ReadFile(path), row.want) << row.path;
  }
  EXPECT_TRUE(QFileInfo(learner() + "/基礎英文/f.txt").isWritable());
  EXPECT_TRUE(QFileInfo(learner() + "/" + appdir::kShippedRecordName).isFile());

  // The next package changes a file the learner has since changed, and one left alone:
  // only the latter follows.
  WriteFile(learner() + "/基礎英文/f.txt", "f with figures");
  Install({{"基礎英文/f.txt", "f3"}, {"上級/h.txt", "h3"}}, {"基礎英文/a.txt"});
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder));
  EXPECT_EQ(ReadFile(learner() + "/基礎英文/f.txt"), "f with figures");
  EXPECT_EQ(ReadFile(learner() + "/上級/h.txt"), "h3");
  // A file no longer installed is the learner's now: never deleted.
  EXPECT_EQ(ReadFile(learner() + "/基礎英文/a.txt"), "installed lesson, second edition");
}

// A learner's folder made before the record was kept: what equals the installed files
// is taken as the learner left it, new files are added, nothing else is touched.
TEST_F(DataFolderChoice, AFolderWithoutARecordGetsTheNewFilesAndKeepsEverythingElse) {
  WriteFile(learner() + "/基礎英文/a.txt", "installed lesson");
  WriteFile(learner() + "/基礎英文/old.txt", "a practised lesson no longer shipped");
  WriteFile(learner() + "/Touch.wav", "RIFF");
  Install({{"基礎英文/a.txt", "installed lesson, second edition"}, {"1 初級/01.txt", "new library"}});
  QString folder;
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder));
  EXPECT_EQ(ReadFile(learner() + "/1 初級/01.txt"), "new library");
  EXPECT_EQ(ReadFile(learner() + "/基礎英文/old.txt"), "a practised lesson no longer shipped");
  // Unknown whether the learner changed it: left as it is.
  EXPECT_EQ(ReadFile(learner() + "/基礎英文/a.txt"), "installed lesson");
  // From now on the record knows the cue as installed: the next package replaces it.
  Install({{"Touch.wav", "RIFF3"}});
  ASSERT_TRUE(appdir::ChooseDataFolder(bin(), folder));
  EXPECT_EQ(ReadFile(learner() + "/Touch.wav"), "RIFF3");
}
