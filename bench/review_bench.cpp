// The daily review: today's queue from 100,000 history rows across 200 lessons of 50
// problems, and opening it as a drill. The queue is built off the GUI thread in the
// program; here each step is timed on its own and together.

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "history/historydb.h"
#include "review/reviewlibrary.h"
#include "review/reviewschedule.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/tempdatafolder.h"

namespace {

// Builds a practice history and a lesson library in a temporary folder, then times the way from
// them to an open review drill. Each timed step leaves its last result in a variable that the next
// one reads: rows and library feed the queue, and the queue feeds the drill, so the steps must
// keep their order. Missed targets are only printed; the exit code tells whether the drill ended
// up with a lesson.
constexpr int kFolders = 4;
constexpr int kLessonsPerFolder = 50;
constexpr int kProblems = 50;
constexpr int kRows = 100000;

// Lesson 57 becomes "2 level/07 lesson.txt". Files and history rows both take their names from
// here, so they agree.
QString LessonName(int lesson) {
  return QStringLiteral("%1 level/%2 lesson.txt").arg(lesson / kLessonsPerFolder + 1).arg(lesson % kLessonsPerFolder, 2, 10, QLatin1Char('0'));
}
// Gives the same sentence to the lesson file and to the history row, so the two texts match
// exactly.
std::string English(int lesson, int problem) {
  return "Sentence " + std::to_string(problem) + " of lesson " + std::to_string(lesson) + " is here.";
}

void Verdict(const char* what, double ms, double target) {
  std::printf("%-52s %8.1f ms   target <= %.0f ms: %s\n", what, ms, target, ms <= target ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TempDataFolder folder;
  const std::string japanese = codepage::FromUnicode(QStringLiteral("これは例文です。")).value();
  for (int l = 0; l < kFolders * kLessonsPerFolder; ++l) {
    std::string bytes;
    // Problems count from 1, as in the rows below. The third line of each record is left empty.
    for (int p = 1; p <= kProblems; ++p) bytes += japanese + "\r\n" + English(l, p) + "\r\n\r\n";
    folder.write(LessonName(l), bytes);
  }
  // A year of practice: each row a problem of some lesson, one in six with a miss.
  const std::int32_t today = static_cast<std::int32_t>(QDate::currentDate().toJulianDay());
  {
    // This block's end closes the writing connection before the reading one is opened under
    // another name.
    THistoryDatabase db(QStringLiteral("review-bench"));
    db.Open(folder.file(QStringLiteral("History.db")));
    std::vector<THistoryRow> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      // 7 shares no factor with 200, so 200 consecutive rows visit every lesson once. The problem
      // number repeats every 50 rows, so the same pairs return after 200: row 1 and row 201 are
      // both lesson 7, problem 14.
      const int lesson = (i * 7) % (kFolders * kLessonsPerFolder);
      const int problem = (i * 13) % kProblems + 1;
      THistoryRow r;
      // Spreads the rows evenly in rising order from 365 days ago to yesterday, about 274 a day;
      // the last row's offset is 364.
      r.Day = today - 365 + static_cast<std::int32_t>(static_cast<long long>(i) * 365 / kRows);
      // Midnight UTC of that day, in milliseconds since 1970-01-01, whose Julian day is 2440588.
      r.Time = (static_cast<std::int64_t>(r.Day) - 2440588) * 86400000LL;
      r.Lesson = LessonName(lesson);
      r.Problem = problem;
      r.English = English(lesson, problem);
      r.Keys = 30;
      r.Wrong = i % 6 == 0 ? 2 : 0;
      rows.push_back(std::move(r));
    }
    db.Insert(rows);
  }

  THistoryDatabase db(QStringLiteral("review-read"));
  db.Open(folder.file(QStringLiteral("History.db")));
  constexpr int kRuns = 9;
  std::vector<THistoryRow> rows;
  const auto read = benchsupport::Measure(kRuns, [&] { rows = db.AllRows(); });
  std::vector<review::TLibraryProblem> library;
  const auto scan = benchsupport::Measure(kRuns, [&] { library = review::ScanLibrary(folder.path()); });
  std::vector<review::TQueueItem> queue;
  // The schedules are rebuilt from all rows in each run, so their cost counts towards the queue's
  // target.
  const auto build = benchsupport::Measure(kRuns, [&] {
    queue = review::BuildQueue(library, review::BuildSchedules(rows), today, review::TQueueLimits{});
  });

  TSettings settings;
  settings.SetMaskChar(u'\u3000');
  // Made before the timing, so the opening figure covers gathering and loading but not creating
  // the window.
  benchsupport::TShownDrill shown(settings);
  const auto open = benchsupport::Measure(kRuns, [&] {
    shown.drill.LoadGathered(review::GatherQueue(queue, folder.path(), nullptr), QStringLiteral("今日の復習"));
  });

  std::printf("review: %zu history rows, %zu problems in %d lessons, %zu in today's queue (median of %d runs)\n",
              rows.size(), library.size(), kFolders * kLessonsPerFolder, queue.size(), kRuns);
  std::printf("%-52s %8.1f ms\n", "reading the history's rows", read.median);
  std::printf("%-52s %8.1f ms\n", "reading the 200 lesson files", scan.median);
  Verdict("today's queue from the rows and the library", build.median, 50);
  // A sum of three medians, not the median of whole builds timed in one go.
  std::printf("%-52s %8.1f ms   (off the GUI thread; no target)\n", "the whole build (rows, library, queue)",
              read.median + scan.median + build.median);
  Verdict("opening the review drill (gather and show)", open.median, 100);
  return shown.drill.HasLesson() ? 0 : 1;
}
