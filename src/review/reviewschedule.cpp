/*
 * Computes review dates, queues and figures from the data passed in; the current day is a
 * parameter and nothing is stored here. BuildSchedules replays history rows through ApplyAttempt,
 * one schedule per problem key. BuildQueue, Forecast and LearnedPerLesson then walk the library
 * and look schedules up by that key, so history of problems no longer in the library has no effect
 * on them.
 */
#include "review/reviewschedule.h"

#include <algorithm>
#include <cmath>

namespace review {

namespace {

// SM-2's ease change for an answer of quality q (0..5).
double EaseAfter(double ease, int quality) {
  // Quality 5 adds 0.1. Quality 2 gives a miss of 3, so 0.1 - 3 * (0.08 + 0.06) = -0.32, and an
  // ease of 2.5 falls to 2.18.
  const int miss = 5 - quality;
  return std::max(kLowestEase, ease + 0.1 - miss * (0.08 + miss * 0.02));
}

// A perfect attempt is SM-2's quality 5; a wrong key or a hint its failing quality 2.
constexpr int kPerfect = 5;
constexpr int kLapse = 2;

const TSchedule* Find(const TSchedules& schedules, const TLibraryProblem& p) {
  const auto it = schedules.find(TProblemKey{p.Lesson, p.Problem, p.English});
  return it == schedules.end() ? nullptr : &it->second;
}

}  // namespace

TSchedule ApplyAttempt(TSchedule s, const TAttempt& attempt) {
  // LastDay means nothing before the first attempt, hence the test of Attempts; after that the day
  // can no longer run backwards.
  const std::int32_t day = s.Attempts > 0 ? std::max(attempt.Day, s.LastDay) : attempt.Day;
  const bool sameDay = s.Attempts > 0 && day == s.LastDay;
  if (attempt.Perfect()) {
    if (s.Attempts == 0 || day >= s.DueDay) {
      if (!(sameDay && s.Repetitions > 0)) {
        ++s.Repetitions;
        // The interval uses the ease from before this attempt, so the ease is raised afterwards.
        // From a new problem, passes on the due days give 1, 6, then 6 * 2.7 = 16 days, then 16 *
        // 2.8 = 45.
        s.Interval = s.Repetitions == 1   ? 1
                     : s.Repetitions == 2 ? 6
                                          : static_cast<std::int32_t>(std::lround(s.Interval * s.Ease));
        s.Ease = EaseAfter(s.Ease, kPerfect);
        s.DueDay = day + s.Interval;
      }
    }
  } else {
    // No repetitions on a day already practised means that a lapse happened on it, since a perfect
    // attempt before the next due day leaves the count at 0.
    const bool lapsedToday = sameDay && s.Repetitions == 0;
    if (!lapsedToday) s.Ease = EaseAfter(s.Ease, kLapse);
    s.Repetitions = 0;
    s.Interval = 1;
    s.DueDay = day + 1;
  }
  ++s.Attempts;
  s.LastDay = day;
  return s;
}

TSchedules BuildSchedules(const std::vector<THistoryRow>& rows) {
  TSchedules schedules;
  for (const THistoryRow& row : rows) {
    // The first row of a problem creates a default schedule here. Rows must be in the order
    // written, as each result feeds the next.
    TSchedule& s = schedules[TProblemKey{row.Lesson, row.Problem, row.English}];
    s = ApplyAttempt(s, TAttempt{row.Day, row.Wrong, row.Hints});
  }
  return schedules;
}

std::vector<TQueueItem> BuildQueue(const std::vector<TLibraryProblem>& library, const TSchedules& schedules,
                                   std::int32_t today, const TQueueLimits& limits) {
  std::vector<TQueueItem> due;
  std::vector<TQueueItem> fresh;
  for (const TLibraryProblem& p : library) {
    const TSchedule* s = Find(schedules, p);
    if (!s) {
      if (static_cast<int>(fresh.size()) < limits.New) fresh.push_back({p, true, 0});
    } else if (s->DueDay <= today) {
      due.push_back({p, false, today - s->DueDay});
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const TQueueItem& a, const TQueueItem& b) { return a.Overdue > b.Overdue; });
  // Cut after sorting, so the most overdue problems are the ones kept. A negative limit counts as
  // 0.
  if (static_cast<int>(due.size()) > std::max(limits.Due, 0)) due.resize(static_cast<std::size_t>(std::max(limits.Due, 0)));
  due.insert(due.end(), fresh.begin(), fresh.end());
  return due;
}

TForecast Forecast(const std::vector<TLibraryProblem>& library, const TSchedules& schedules, std::int32_t today) {
  TForecast f;
  for (const TLibraryProblem& p : library) {
    const TSchedule* s = Find(schedules, p);
    if (!s) continue;
    if (s->DueDay <= today) ++f.Today;
    if (s->DueDay == today + 1) ++f.Tomorrow;
    // The counts overlap. With today 100, a due day of 98 adds to Today and Week, 101 to Tomorrow
    // and Week, 106 to Week alone, and 107 to none.
    if (s->DueDay <= today + 6) ++f.Week;
  }
  return f;
}

std::map<QString, std::int64_t> LearnedPerLesson(const std::vector<TLibraryProblem>& library,
                                                 const TSchedules& schedules) {
  std::map<QString, std::int64_t> learned;
  for (const TLibraryProblem& p : library) {
    const TSchedule* s = Find(schedules, p);
    if (s && s->Learned()) ++learned[p.Lesson];
  }
  return learned;
}

}  // namespace review
