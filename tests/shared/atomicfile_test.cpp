#include <gtest/gtest.h>

#include <QDir>

#include "shared/atomicfile.h"
#include "support/tempdatafolder.h"

TEST(AtomicFile, ReplacesWholeFile) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", "old contents that are longer");
  ASSERT_TRUE(atomicfile::Replace(path, "new"));
  EXPECT_EQ(folder.read("lesson.txt"), "new");
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"lesson.txt"});
}

TEST(AtomicFile, InterruptedWriteLeavesOldFileWhole) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", "old");
  atomicfile::SetBeforeCommitHook([](const QString&) { return false; });
  QString error;
  EXPECT_FALSE(atomicfile::Replace(path, "new contents", &error));
  atomicfile::SetBeforeCommitHook(nullptr);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(folder.read("lesson.txt"), "old");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"lesson.txt"});
}

TEST(AtomicFile, MissingFolderFails) {
  TempDataFolder folder;
  QString error;
  EXPECT_FALSE(atomicfile::Replace(folder.file("no/such/dir/x.txt"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
}
