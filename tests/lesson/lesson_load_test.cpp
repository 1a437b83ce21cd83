#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "lesson/lesson.h"
#include "lesson_bytes.h"
#include "shared/appdir.h"
#include "shared/atomicfile.h"
#include "support/tempdatafolder.h"

using namespace lessonbytes;
using namespace std::string_literals;

namespace {

// Clears the commit hook however a test ends.
struct CommitHookGuard {
  explicit CommitHookGuard(std::function<int(const QString&)> hook) { atomicfile::SetBeforeRenameHook(std::move(hook)); }
  ~CommitHookGuard() { atomicfile::SetBeforeRenameHook(nullptr); }
};

// Three problems with every kind of line break, trailing empty lines, a negative figure,
// non-zero figures 4 and 5, half-width katakana and characters whose trail byte is 0x5C.
const std::string kFixture = kSo + kHyo + kPenJa + "\r\n" +           // 1 Japanese, CR LF
                             "So \\ desu.\n" +                        // 2 English, LF
                             "-3,0,1,7,9\r" +                         // 3 record, CR
                             kHalfKana + kKanji + "\r\n" +            // 4 Japanese
                             "Hankaku " + kHalfKana + "\n" +          // 5 English
                             "\r\n" +                                 // 6 empty record
                             kHyo + "\r" +                            // 7 Japanese
                             "Table" +                                // 8 English, last line
                             "\r\n\r\n\n\r";                          // trailing empty lines

// The fixture as the program writes it back, with the two given practice records.
std::string SavedFixture(const std::string& record3, const std::string& record6) {
  return kSo + kHyo + kPenJa + "\r\nSo \\ desu.\r\n" + record3 + "\r\n" + kHalfKana + kKanji + "\r\nHankaku " +
         kHalfKana + "\r\n" + record6 + "\r\n" + kHyo + "\r\nTable\r\n\r\n";
}

TEST(LessonLoad, ReadsLinesByTheLineRules) {
  TempDataFolder folder;
  const QString path = folder.write("sub/lesson.txt", kFixture);
  TLesson lesson;
  std::string error;
  ASSERT_TRUE(ReadLesson(lesson, path, false, error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(lesson.FLessonFileName, path);
  const textrules::Lines expected{kSo + kHyo + kPenJa, "So \\ desu.", "-3,0,1,7,9",
                                  kHalfKana + kKanji,  "Hankaku " + kHalfKana, "",
                                  kHyo,                "Table",      ""};
  EXPECT_EQ(lesson.FLines, expected);
  ASSERT_EQ(lesson.FOrder.size(), 3u);
  EXPECT_EQ(lesson.FOrder[0].LineIndex, 0);
  EXPECT_EQ(lesson.FOrder[1].LineIndex, 3);
  EXPECT_EQ(lesson.FOrder[2].LineIndex, 6);
  EXPECT_EQ(folder.read("sub/lesson.txt"), kFixture);
}

TEST(LessonLoad, RoundTripChangesOnlyBreaksPaddingAndPractisedRecords) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", kFixture);
  TLesson lesson;
  std::string error;
  ASSERT_TRUE(ReadLesson(lesson, path, false, error)) << error;

  // Saved untouched: breaks become CR LF, trailing empty lines go, the last problem is padded.
  ASSERT_TRUE(SaveLesson(lesson));
  EXPECT_EQ(folder.read("lesson.txt"), SavedFixture("-3,0,1,7,9", ""));

  // Practise the first two problems: a hint on the first, a finished sentence on the second.
  TFigures first = ReadFigures(lesson.FLines[2]);
  EXPECT_EQ(first, (TFigures{-3, 0, 1, 7, 9}));
  first[1] += 1;
  ASSERT_TRUE(WriteBackRecord(lesson, 0, first));
  TFigures second = ReadFigures(lesson.FLines[5]);
  EXPECT_EQ(second, (TFigures{0, 0, 0, 0, 0}));
  second[0] += 1;
  ASSERT_TRUE(WriteBackRecord(lesson, 1, second));
  ASSERT_TRUE(SaveLesson(lesson));
  EXPECT_EQ(folder.read("lesson.txt"), SavedFixture("-3,1,1,7,9", "1,0,0,0,0"));

  // The saved file loads back to the same lines.
  TLesson again;
  ASSERT_TRUE(ReadLesson(again, path, false, error)) << error;
  EXPECT_EQ(again.FLines, lesson.FLines);
}

TEST(LessonLoad, BackupHoldsTheFileAsReadEvenWhenTheCheckFails) {
  TempDataFolder folder;
  struct {
    std::string file;
    bool ok;
    std::string backup;
  } cases[] = {
      {kFixture, true,
       kSo + kHyo + kPenJa + "\r\nSo \\ desu.\r\n-3,0,1,7,9\r\n" + kHalfKana + kKanji + "\r\nHankaku " + kHalfKana +
           "\r\n\r\n" + kHyo + "\r\nTable\r\n\r\n\r\n\r\n"},
      // Fails on the English line 2, after the backup was written.
      {kPenJa + "\nbad " + kKanji + "\n\n\n", false, kPenJa + "\r\nbad " + kKanji + "\r\n\r\n\r\n"},
      // A NUL byte refuses the file before anything is written.
      {std::string("abc\rdef\0ghi", 11), false, "previous backup"},
      {"\n\n", false, "\r\n\r\n"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    folder.write("Backup.bak", "previous backup");
    const QString path = folder.write("lesson.txt", c.file);
    TLesson lesson;
    std::string error;
    EXPECT_EQ(ReadLesson(lesson, path, false, error), c.ok);
    EXPECT_EQ(error.empty(), c.ok);
    EXPECT_EQ(folder.read("Backup.bak"), c.backup);
    EXPECT_EQ(folder.read("lesson.txt"), c.file);
  }
}

TEST(LessonLoad, UnwritableBackupFailsWithEmptyText) {
  TempDataFolder folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("Backup.bak"));
  const QString path = folder.write("lesson.txt", kPenJa + "\r\nThis is a pen.\r\n\r\n");
  TLesson lesson;
  std::string error = "stale";
  EXPECT_FALSE(ReadLesson(lesson, path, false, error));
  EXPECT_EQ(error, "");
  EXPECT_TRUE(lesson.FLines.empty());
  EXPECT_TRUE(lesson.FOrder.empty());
  EXPECT_TRUE(lesson.FLessonFileName.isEmpty());
  EXPECT_TRUE(QFileInfo(appdir::BackupFile()).isDir());
}

TEST(LessonLoad, MissingFileFailsWithEmptyTextAndKeepsTheOldBackup) {
  TempDataFolder folder;
  folder.write("Backup.bak", "previous backup");
  TLesson lesson;
  lesson.FLines = {"old"};
  lesson.FOrder = {TProblemRef{0}};
  std::string error = "stale";
  EXPECT_FALSE(ReadLesson(lesson, folder.file("missing.txt"), false, error));
  EXPECT_EQ(error, "");
  EXPECT_TRUE(lesson.FLines.empty());
  EXPECT_TRUE(lesson.FOrder.empty());
  EXPECT_TRUE(lesson.FLessonFileName.isEmpty());
  EXPECT_EQ(folder.read("Backup.bak"), "previous backup");
  // A folder given as the lesson file is refused the same way.
  EXPECT_FALSE(ReadLesson(lesson, folder.path(), false, error));
  EXPECT_EQ(error, "");
}

TEST(LessonLoad, ReloadReplacesTheEarlierLesson) {
  TempDataFolder folder;
  const QString big = folder.write("big.txt", kFixture);
  const QString small = folder.write("small.txt", kHyo + "\r\nTable\r\n");
  TLesson lesson;
  std::string error;
  ASSERT_TRUE(ReadLesson(lesson, big, false, error));
  ASSERT_TRUE(ReadLesson(lesson, small, false, error));
  EXPECT_EQ(lesson.FLines, (textrules::Lines{kHyo, "Table", ""}));
  ASSERT_EQ(lesson.FOrder.size(), 1u);
  EXPECT_EQ(lesson.FLessonFileName, small);
}

TEST(LessonLoad, ShuffledLoadDrawsFromTheProgramGenerator) {
  TempDataFolder folder;
  std::string file;
  for (int k = 0; k < 5; ++k) file += kKanji + std::to_string(k + 1) + "\r\nSentence\r\n\r\n";
  const QString path = folder.write("five.txt", file);
  LessonRandom().Reset();
  TLesson lesson;
  std::string error;
  ASSERT_TRUE(ReadLesson(lesson, path, true, error));
  std::vector<std::int32_t> order;
  for (const auto& ref : lesson.FOrder) order.push_back(ref.LineIndex / 3 + 1);
  EXPECT_EQ(order, (std::vector<std::int32_t>{4, 5, 3, 2, 1}));
  ASSERT_TRUE(ReadLesson(lesson, path, true, error));
  order.clear();
  for (const auto& ref : lesson.FOrder) order.push_back(ref.LineIndex / 3 + 1);
  EXPECT_EQ(order, (std::vector<std::int32_t>{3, 4, 5, 1, 2}));
  LessonRandom().Reset();
}

TEST(LessonSave, NothingWithoutALessonOrWithFewerThanThreeLines) {
  TempDataFolder folder;
  TLesson none;
  none.FLines = {"a", "b", "c"};
  EXPECT_TRUE(SaveLesson(none));
  TLesson shortLesson;
  shortLesson.FLessonFileName = folder.file("short.txt");
  shortLesson.FLines = {"a", "b"};
  EXPECT_TRUE(SaveLesson(shortLesson));
  EXPECT_FALSE(QFileInfo::exists(folder.file("short.txt")));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{});
}

TEST(LessonSave, InterruptedSaveLeavesTheOldFileWhole) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", kFixture);
  TLesson lesson;
  std::string error;
  ASSERT_TRUE(ReadLesson(lesson, path, false, error));
  ASSERT_TRUE(WriteBackRecord(lesson, 0, TFigures{5, 5, 5, 5, 5}));
  {
    CommitHookGuard guard([](const QString&) { return EIO; });
    QString why;
    EXPECT_FALSE(SaveLesson(lesson, &why));
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_FALSE(SaveLesson(lesson));  // also without asking for the reason
  }
  EXPECT_EQ(folder.read("lesson.txt"), kFixture);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Backup.bak", "lesson.txt"}));
  // The lesson in memory is untouched, so a later save still writes it.
  EXPECT_EQ(lesson.FLines[2], "5,5,5,5,5");
  ASSERT_TRUE(SaveLesson(lesson));
  EXPECT_EQ(folder.read("lesson.txt"), SavedFixture("5,5,5,5,5", ""));
}

TEST(LessonSave, FailedWriteReportsTheReason) {
  TempDataFolder folder;
  TLesson lesson;
  lesson.FLessonFileName = folder.file("gone/lesson.txt");
  lesson.FLines = {kKanji, "x", ""};
  QString why;
  EXPECT_FALSE(SaveLesson(lesson, &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(lesson.FLessonFileName));
}

}  // namespace

// A NUL byte would cut the lines there and the write-back would lose the rest of the
// file: the lesson is refused, naming the line, and nothing is written.
TEST(LessonLoad, ANulByteRefusesTheFileNamingItsLine) {
  const struct {
    const char* name;
    std::string bytes;
    int line;
  } cases[] = {
      {"in_the_english_line", kPenJa + "\r\nThis is\0 a pen.\r\n\r\n"s, 2},
      {"after_lf_and_lone_cr_breaks", kPenJa + "\nGo.\r\r\n"s + kPenJa + "\0"s, 4},
      {"first_byte", "\0"s + kPenJa, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder folder;
    const std::string& bytes = c.bytes;
    const QString path = folder.write(QStringLiteral("nul.txt"), bytes);
    TLesson lesson;
    std::string error;
    EXPECT_FALSE(ReadLesson(lesson, path, false, error));
    EXPECT_EQ(error, NulFailure(c.line));
    EXPECT_TRUE(lesson.FLines.empty());
    EXPECT_TRUE(SaveLesson(lesson));
    EXPECT_EQ(folder.read(QStringLiteral("nul.txt")), bytes);
    EXPECT_FALSE(QFileInfo::exists(appdir::BackupFile()));
  }
}

// A folder that refuses the temporary of an atomic replace while the lesson itself may
// be written: the lesson is rewritten in place; only when both fail is it reported.
TEST(LessonSave, AFolderRefusingTemporariesRewritesTheFileInPlace) {
  TempDataFolder folder;
  const QString path = folder.write("lesson.txt", kPenJa + "\r\nGo.\r\n\r\n");
  TLesson lesson;
  std::string error;
  ASSERT_TRUE(ReadLesson(lesson, path, false, error));
  ASSERT_TRUE(WriteBackRecord(lesson, 0, TFigures{1, 0, 0, 0, 0}));
  atomicfile::SetCreateTemporaryHook([](const QString&) { return EACCES; });
  QString reason;
  EXPECT_TRUE(SaveLesson(lesson, &reason)) << reason.toStdString();
  EXPECT_EQ(folder.read("lesson.txt"), kPenJa + "\r\nGo.\r\n1,0,0,0,0\r\n");
  // Neither way: the reason of the refused temporary.
  QFile::setPermissions(path, QFile::ReadOwner);
  const bool root = geteuid() == 0;
  if (!root) {
    EXPECT_FALSE(SaveLesson(lesson, &reason));
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EACCES)));
  }
  atomicfile::SetCreateTemporaryHook(nullptr);
  // Other failures are never taken for a refusing folder.
  atomicfile::SetCreateTemporaryHook([](const QString&) { return ENOSPC; });
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(WriteBackRecord(lesson, 0, TFigures{2, 0, 0, 0, 0}));
  EXPECT_FALSE(SaveLesson(lesson, &reason));
  EXPECT_EQ(folder.read("lesson.txt"), kPenJa + "\r\nGo.\r\n1,0,0,0,0\r\n");
  atomicfile::SetCreateTemporaryHook(nullptr);
}
