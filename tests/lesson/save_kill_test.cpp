// Saves killed at random moments: a child process writes a lesson, the settings record
// and the backup over and over, and is killed with SIGKILL a few hundred times. After
// every kill each file holds its old or its new content, whole.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <cstring>
#include <random>

#include "lesson/lesson.h"
#include "shared/appdir.h"
#include "shared/atomicfile.h"
#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

// A lesson of count problems whose practice records all read figure,figure,0,0,0.
textrules::Lines LessonLines(int count, int figure) {
  textrules::Lines lines;
  for (int k = 0; k < count; ++k) {
    lines.push_back("\x96\xE2\x91\xE8 " + std::to_string(k));  // 問題 k
    lines.push_back("Problem number " + std::to_string(k) + " of a long lesson.");
    lines.push_back(std::to_string(figure) + "," + std::to_string(figure) + ",0,0,0");
  }
  return lines;
}

std::string RecordBytes(char fill) { return std::string(kSettingsRecordSize, fill); }

bool HasTemporary(const TempDataFolder& folder) {
  for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden))
    if (atomicfile::IsTemporaryName(name)) return true;
  return false;
}

[[noreturn]] void SaveForEver(const TLesson& a, const TLesson& b, const QString& sourceA, const QString& sourceB) {
  TSettings settings;
  for (unsigned i = 0;; ++i) {
    const bool second = (i & 1) != 0;
    SaveLesson(second ? b : a);
    TSettingsRecord record;
    std::memset(&record, second ? 'b' : 'a', sizeof record);
    settings.SetRecord(record);
    SaveSettings(settings);
    TLesson scratch;
    std::string errorText;
    ReadLesson(scratch, second ? sourceB : sourceA, false, errorText);  // writes "Backup.bak"
  }
}

TEST(SaveKill, EveryFileIsAlwaysTheOldOrTheNewContentWhole) {
  TempDataFolder folder;
  // Lessons of different lengths, large enough that a kill often lands inside a write.
  TLesson a, b;
  a.FLines = LessonLines(2000, 1);
  b.FLines = LessonLines(1500, 2);
  const std::string bytesA = textrules::JoinLinesCrLf(a.FLines);
  const std::string bytesB = textrules::JoinLinesCrLf(b.FLines);
  const QString lesson = folder.write("lesson.txt", bytesA);
  a.FLessonFileName = b.FLessonFileName = lesson;
  const QString sourceA = folder.write("sub/a.txt", bytesA);
  const QString sourceB = folder.write("sub/b.txt", bytesB);
  folder.write("Backup.bak", bytesA);
  folder.write("Vanto.dat", RecordBytes('a'));

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  constexpr int kKills = 300;
  int killsInsideASave = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForEver(a, b, sourceA, sourceB);
    usleep(static_cast<useconds_t>(delayUs(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

    const std::string nowLesson = folder.read("lesson.txt");
    const std::string nowBackup = folder.read("Backup.bak");
    const std::string nowRecord = folder.read("Vanto.dat");
    ASSERT_TRUE(nowLesson == bytesA || nowLesson == bytesB) << "kill " << kill << ": lesson of " << nowLesson.size();
    ASSERT_TRUE(nowBackup == bytesA || nowBackup == bytesB) << "kill " << kill << ": backup of " << nowBackup.size();
    ASSERT_TRUE(nowRecord == RecordBytes('a') || nowRecord == RecordBytes('b'))
        << "kill " << kill << ": record of " << nowRecord.size();
    if (HasTemporary(folder)) ++killsInsideASave;
  }
  // Without kills that interrupt a write the test above proves nothing.
  EXPECT_GT(killsInsideASave, 0);
  RecordProperty("kills_inside_a_save", killsInsideASave);

  // The next save of each file takes away what the kills left behind.
  ASSERT_TRUE(SaveLesson(b));
  TSettings settings;
  ASSERT_TRUE(SaveSettings(settings));
  TLesson scratch;
  std::string errorText;
  ASSERT_TRUE(ReadLesson(scratch, sourceB, false, errorText));
  EXPECT_FALSE(HasTemporary(folder));
}

}  // namespace
