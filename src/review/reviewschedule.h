#pragma once
// When each problem comes back for review. The rule is SM-2 (the classic
// spaced-repetition schedule): a problem typed with no wrong key and no hint comes
// back after 1 day, then 6 days, then the last interval times its ease; a wrong key
// or a hint is a lapse that starts it again at 1 day and lowers its ease. The
// schedule is worked out from the practice history alone, so it needs no store of
// its own and follows the history wherever it goes.

#include <QString>
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "history/historydb.h"

namespace review {

// A problem as the history names it: its lesson (path below the data folder), its
// place in the file and its English line. A problem whose English was edited is
// another problem and starts again as new.
struct TProblemKey {
  QString Lesson;
  std::int32_t Problem = 0;
  std::string English;
  friend bool operator==(const TProblemKey&, const TProblemKey&) = default;
  friend std::strong_ordering operator<=>(const TProblemKey& a, const TProblemKey& b) {
    if (const int c = QString::compare(a.Lesson, b.Lesson, Qt::CaseSensitive); c != 0)
      return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a.Problem != b.Problem) return a.Problem <=> b.Problem;
    return a.English <=> b.English;
  }
};

// One attempt: the local calendar day (Julian day number) it was typed on and how.
struct TAttempt {
  std::int32_t Day = 0;
  std::int32_t Wrong = 0;
  std::int32_t Hints = 0;
  bool Perfect() const { return Wrong == 0 && Hints == 0; }
};

constexpr double kStartEase = 2.5;
constexpr double kLowestEase = 1.3;
// A problem counts as learned once it comes back no sooner than this.
constexpr std::int32_t kLearnedInterval = 21;

struct TSchedule {
  std::int32_t Attempts = 0;     // attempts taken into account
  std::int32_t Repetitions = 0;  // reviews passed in a row
  double Ease = kStartEase;
  std::int32_t Interval = 0;     // days until it is due again
  std::int32_t LastDay = 0;      // day of the last attempt
  std::int32_t DueDay = 0;       // the day it is due
  bool Learned() const { return Interval >= kLearnedInterval; }
  friend bool operator==(const TSchedule&, const TSchedule&) = default;
};

// The schedule after one more attempt. Only the first perfect attempt on or after the
// due day lengthens the interval: typing a problem again the same day, or before it
// is due, does not. A lapse counts any day, its ease falls once a day. An attempt
// dated before the last one (the clock was moved back) counts as made on the last day.
TSchedule ApplyAttempt(TSchedule schedule, const TAttempt& attempt);

using TSchedules = std::map<TProblemKey, TSchedule>;

// Every problem's schedule from history rows in the order they were written.
TSchedules BuildSchedules(const std::vector<THistoryRow>& rows);

// A problem of the library as it stands in its lesson file today.
struct TLibraryProblem {
  QString Lesson;
  std::int32_t Problem = 0;
  std::string English;
};

struct TQueueItem {
  TLibraryProblem Problem;
  bool New = false;
  std::int32_t Overdue = 0;  // days past its due day (0 for new problems)
};

struct TQueueLimits {
  int Due = 30;  // problems due at most a day
  int New = 10;  // new problems at most a day
};

// Today's review: the problems due today or earlier, most overdue first (then in
// library order), at most limits.Due of them; then at most limits.New problems never
// typed, in library order. `library` lists the problems in library order (lessons
// in path order, problems in file order).
std::vector<TQueueItem> BuildQueue(const std::vector<TLibraryProblem>& library, const TSchedules& schedules,
                                   std::int32_t today, const TQueueLimits& limits);

// How many of the library's problems come due today (or are overdue), tomorrow, and
// within the next 7 days (today included); problems never typed are not counted.
struct TForecast {
  std::int64_t Today = 0;
  std::int64_t Tomorrow = 0;
  std::int64_t Week = 0;
  friend bool operator==(const TForecast&, const TForecast&) = default;
};
TForecast Forecast(const std::vector<TLibraryProblem>& library, const TSchedules& schedules, std::int32_t today);

// The count of learned problems per lesson, for the lessons that have any.
std::map<QString, std::int64_t> LearnedPerLesson(const std::vector<TLibraryProblem>& library,
                                                 const TSchedules& schedules);

}  // namespace review
