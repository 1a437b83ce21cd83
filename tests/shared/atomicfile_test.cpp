#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shared/atomicfile.h"
#include "support/tempdatafolder.h"

TEST(AtomicFile, ReplacesWholeFile) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", "old contents that are longer");
  ASSERT_TRUE(atomicfile::Replace(path, "new"));
  EXPECT_EQ(folder.read("lesson.txt"), "new");
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.txt"});
}

TEST(AtomicFile, InterruptedWriteLeavesOldFileWhole) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", "old");
  atomicfile::SetBeforeRenameHook([](const QString&) { return ENOSPC; });
  QString error;
  EXPECT_FALSE(atomicfile::Replace(path, "new contents", &error));
  atomicfile::SetBeforeRenameHook(nullptr);
  EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
  EXPECT_EQ(folder.read("lesson.txt"), "old");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.txt"});
}

TEST(AtomicFile, MissingFolderFails) {
  TempDataFolder folder;
  QString error;
  EXPECT_FALSE(atomicfile::Replace(folder.file("no/such/dir/x.txt"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
}

namespace {

// Runs Replace in a child process whose files may not grow beyond limit bytes, as on
// a full disk: every write past it fails with a real error (SIGXFSZ ignored, so the
// write returns EFBIG instead of killing the child). Exit code 0: Replace reported
// the failure with a reason; 1: it reported success; 2: it failed without a reason.
int ReplaceUnderSizeLimit(const QString& path, const std::string& bytes, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(3);
    QString error;
    const bool ok = atomicfile::Replace(path, bytes, &error);
    _exit(ok ? 1 : (error.isEmpty() ? 2 : 0));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

TEST(AtomicFile, WriteErrorFailsTheWholeReplaceAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::size_t size;  // the new payload
    rlim_t limit;      // bytes the child may write to a file
  };
  // A small payload is the case a write buffer hides until the file is closed.
  const Case cases[] = {
      {"small payload", 40, 8},
      {"payload of exactly the limit plus one", 4097, 4096},
      {"large payload", 200000, 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder folder;
    const std::string old = "old lesson bytes\r\n";
    const QString path = folder.write("lesson.txt", old);
    EXPECT_EQ(ReplaceUnderSizeLimit(path, std::string(c.size, 'n'), c.limit), 0);
    const std::string now = folder.read("lesson.txt");
    EXPECT_TRUE(now == old) << "the file now holds " << now.size() << " bytes";
    // The temporary does not stay behind either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.txt"});
  }
}

TEST(AtomicFile, TemporaryNames) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".lesson.txt.a1B2c3.vantolo-part", true},
      {".x.ZZZZZZ.vantolo-part", true},
      {"lesson.txt.a1B2c3.vantolo-part", false},  // not hidden
      {".lesson.txt.a1B2c.vantolo-part", false},  // random part too short
      {".lesson.txt.a1B2c!.vantolo-part", false}, // not a random character
      {".lesson.txta1B2c3.vantolo-part", false},  // no dot before the random part
      {"..a1B2c3.vantolo-part", false},           // no file name
      {".lesson.txt.a1B2c3", false},              // another program's temporary
      {"lesson.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(atomicfile::IsTemporaryName(QString::fromUtf8(c.name)), c.temporary) << c.name;
}

TEST(AtomicFile, SavingRemovesOnlyItsOwnStaleTemporaries) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", "old");
  folder.write(".lesson.txt.Ab12Cd.vantolo-part", "left by a kill");
  folder.write(".lesson.txt.zzzzzz.vantolo-part", "left by another kill");
  folder.write(".other.txt.Ab12Cd.vantolo-part", "another file's");
  folder.write(".lesson.txt.Ab12Cd", "not ours");
  folder.write("lesson.txt.Ab12Cd.vantolo-part", "a learner's file");
  ASSERT_TRUE(atomicfile::Replace(path, "new"));
  EXPECT_EQ(folder.read("lesson.txt"), "new");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{".lesson.txt.Ab12Cd", ".other.txt.Ab12Cd.vantolo-part", "lesson.txt",
                         "lesson.txt.Ab12Cd.vantolo-part"}));
}

TEST(AtomicFile, ReplacedFileKeepsItsModeAndLinksStayLinks) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", "old");
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(path, folder.file("link.txt")));
  ASSERT_TRUE(atomicfile::Replace(folder.file("link.txt"), "new"));
  EXPECT_EQ(folder.read("lesson.txt"), "new");
  EXPECT_TRUE(QFileInfo(folder.file("link.txt")).isSymLink());
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}
