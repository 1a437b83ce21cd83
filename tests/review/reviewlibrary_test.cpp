/*
 * Follows review problems from the lesson files on disk into one gathered lesson and back again.
 * ScanLibrary lists what can be reviewed, GatherQueue copies the queued problems into a single
 * TLesson that remembers each one's source file and line, and the drill then runs it like any
 * lesson. On saving, each record must return to its own file, and only if that file still holds
 * the problem that was gathered. The fixture's folder has the same problem in two files, so a
 * mix-up of sources would show.
 */
#include "review/reviewlibrary.h"

#include <gtest/gtest.h>

#include "drill/drillfixture.h"

using namespace review;

namespace {

// A problem takes three lines: Japanese, English and its record, which is an empty line if there
// is none yet. The line numbers expected below rest on this layout.
std::string LessonBytes(const std::vector<TProblemText>& problems) {
  std::string bytes;
  for (const auto& p : problems) bytes += Sjis(p.japanese) + "\r\n" + p.english + "\r\n" + p.record + "\r\n";
  return bytes;
}

const std::string kA = LessonBytes({{QStringLiteral("おはよう。"), "Good morning.", ""},
                                    {QStringLiteral("こんばんは。"), "Good evening.", "2,0,0,0,0"}});
const std::string kB = LessonBytes({{QStringLiteral("ありがとう。"), "Thank you.", ""}});

class ReviewLibrary : public DrillFixture {
 protected:
  void SetUp() override {
    DrillFixture::SetUp();
    folder.write(QStringLiteral("1 a/01.txt"), kA);
    folder.write(QStringLiteral("2 b/01.txt"), kB);
    folder.write(QStringLiteral("top.txt"), kB);
    folder.write(QStringLiteral("1 a/deep/02.txt"), kB);  // below the first level: not in the library
    // Plain prose without the three-line layout; the scan must not list it.
    folder.write(QStringLiteral("リーディング/story.txt"), "Once upon a time.\r\nThe end.\r\n");
  }
  TQueueItem Item(const char* lesson, std::int32_t problem, const char* english) {
    return {{QString::fromUtf8(lesson), problem, english}, false, 0};
  }
};

TEST_F(ReviewLibrary, ListsTheLessonsOfTheFirstTwoLevelsByPathBelowTheDataFolder) {
  const auto library = ScanLibrary(folder.path());
  std::vector<std::tuple<QString, std::int32_t, std::string>> got;
  for (const TLibraryProblem& p : library) got.emplace_back(p.Lesson, p.Problem, p.English);
  // Problem numbers start at 1 in each file, and the same sentence in two files gives two entries.
  const std::vector<std::tuple<QString, std::int32_t, std::string>> want{
      {QStringLiteral("1 a/01.txt"), 1, "Good morning."},
      {QStringLiteral("1 a/01.txt"), 2, "Good evening."},
      {QStringLiteral("2 b/01.txt"), 1, "Thank you."},
      {QStringLiteral("top.txt"), 1, "Thank you."}};
  EXPECT_EQ(got, want);
}

TEST_F(ReviewLibrary, GathersTheQueueAndSkipsLessonsThatAreGoneOrChanged) {
  QStringList skipped;
  // An item is taken only if its file exists and the English at that number is still the same.
  // top.txt holds "Thank you.", not "Edited.", so it is skipped like the missing file.
  const TLesson lesson = GatherQueue({Item("2 b/01.txt", 1, "Thank you."), Item("gone.txt", 1, "Hi."),
                                      Item("1 a/01.txt", 2, "Good evening."), Item("top.txt", 1, "Edited.")},
                                     folder.path(), &skipped);
  EXPECT_EQ(skipped, QStringList({QStringLiteral("gone.txt"), QStringLiteral("top.txt")}));
  ASSERT_EQ(lesson.FLines.size(), 6u);
  EXPECT_EQ(lesson.FLines[1], "Thank you.");
  EXPECT_EQ(lesson.FLines[4], "Good evening.");
  EXPECT_EQ(lesson.FLines[5], "2,0,0,0,0");
  ASSERT_EQ(lesson.FSources.size(), 2u);
  EXPECT_EQ(lesson.FSources[1].Path, folder.file(QStringLiteral("1 a/01.txt")));
  // Zero-based line in the source file, not in the gathered lesson: problem 2 starts at (2 - 1) ×
  // 3 = 3.
  EXPECT_EQ(lesson.FSources[1].LineIndex, 3);
  EXPECT_EQ(lesson.FOrder.size(), 2u);
}

// Keeps a copy of every finished problem in the order of the calls, so a test can check them after
// the drill has moved on.
class RecordingLog : public IPracticeLog {
 public:
  void ProblemFinished(const TFinishedProblem& problem) override { finished.push_back(problem); }
  std::vector<TFinishedProblem> finished;
};

TEST_F(ReviewLibrary, EachRecordGoesBackIntoItsOwnFileAndTheHistoryNamesThatFile) {
  RecordingLog practice;
  drill.SetPracticeLog(&practice);
  QStringList skipped;
  drill.LoadGathered(GatherQueue({Item("2 b/01.txt", 1, "Thank you."), Item("1 a/01.txt", 2, "Good evening.")},
                                 folder.path(), &skipped),
                     QStringLiteral("今日の復習 (2 問)"));
  EXPECT_EQ(host.caption, QStringLiteral("Vantolo 今日の復習 (2 問)"));
  Type("Thank you.");
  // Moves on from the finished problem to the next one.
  drill.TypeCharacter('\r');
  Type("Good evening.");
  ASSERT_TRUE(drill.SaveLesson()) << messenger.texts.join(QStringLiteral("|")).toStdString();

  EXPECT_EQ(folder.read(QStringLiteral("2 b/01.txt")),
            LessonBytes({{QStringLiteral("ありがとう。"), "Thank you.", "1,0,0,0,0"}}));
  // The first figure of the record rises from 2 to 3, and the neighbouring problem in the same
  // file keeps its empty record.
  EXPECT_EQ(folder.read(QStringLiteral("1 a/01.txt")),
            LessonBytes({{QStringLiteral("おはよう。"), "Good morning.", ""},
                         {QStringLiteral("こんばんは。"), "Good evening.", "3,0,0,0,0"}}));
  // Same sentence as in "2 b/01.txt", but it was not the source, so its record must stay empty.
  EXPECT_EQ(folder.read(QStringLiteral("top.txt")), kB);
  ASSERT_EQ(practice.finished.size(), 2u);
  EXPECT_EQ(practice.finished[0].LessonFile, folder.file(QStringLiteral("2 b/01.txt")));
  EXPECT_EQ(practice.finished[0].ProblemNumber, 1);
  EXPECT_EQ(practice.finished[1].LessonFile, folder.file(QStringLiteral("1 a/01.txt")));
  EXPECT_EQ(practice.finished[1].ProblemNumber, 2);
  // The drill belongs to the fixture and outlives the local log, so it must let go of the pointer
  // here.
  drill.SetPracticeLog(nullptr);
}

TEST_F(ReviewLibrary, AFileChangedSinceIsNotWrittenAndTheMessageNamesIt) {
  drill.LoadGathered(GatherQueue({Item("2 b/01.txt", 1, "Thank you."), Item("1 a/01.txt", 1, "Good morning.")},
                                 folder.path(), nullptr),
                     QStringLiteral("今日の復習 (2 問)"));
  // Rewritten after gathering, with another English sentence at the same number: the saved record
  // would no longer fit it.
  const std::string edited = LessonBytes({{QStringLiteral("おはよう。"), "Morning!", ""}});
  folder.write(QStringLiteral("1 a/01.txt"), edited);
  Type("Thank you.");
  drill.TypeCharacter('\r');
  Type("Good morning.");
  // Leaves only what SaveLesson itself reports to be counted.
  messenger.texts.clear();
  // False means that at least one file was not written. The others still are, as the record in "2
  // b/01.txt" shows below.
  EXPECT_FALSE(drill.SaveLesson());
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_TRUE(messenger.texts[0].contains(folder.file(QStringLiteral("1 a/01.txt"))));
  EXPECT_TRUE(messenger.texts[0].contains(ChangedSinceText()));
  EXPECT_FALSE(messenger.texts[0].contains(QStringLiteral("2 b/01.txt")));
  EXPECT_EQ(folder.read(QStringLiteral("1 a/01.txt")), edited);
  EXPECT_EQ(folder.read(QStringLiteral("2 b/01.txt")),
            LessonBytes({{QStringLiteral("ありがとう。"), "Thank you.", "1,0,0,0,0"}}));
}

}  // namespace
