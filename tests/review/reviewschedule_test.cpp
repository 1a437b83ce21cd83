/*
 * Covers the path from single attempts to a day's review queue, all on plain day numbers without a
 * clock or files. ApplyAttempt turns one attempt and the previous schedule into the next schedule,
 * and BuildSchedules does so for a whole history, with lesson, problem number and English text as
 * the key. BuildQueue, Forecast and LearnedPerLesson then match those schedules against the
 * library. An edited sentence therefore has no schedule, and a schedule whose problem has left the
 * library counts for nothing.
 */
#include "review/reviewschedule.h"

#include <gtest/gtest.h>

using namespace review;

namespace {

// Every other day is given relative to this one.
constexpr std::int32_t kDay = 2460000;

TAttempt Perfect(std::int32_t day) { return {day, 0, 0}; }
// A nonzero second or third figure, wrong keys or hints, makes the attempt a lapse; only zeros in
// both are perfect.
TAttempt Missed(std::int32_t day) { return {day, 2, 0}; }
TAttempt Hinted(std::int32_t day) { return {day, 0, 1}; }

// Applies the attempts in the order given, starting from an empty schedule. The order matters,
// because each interval grows out of the one before.
TSchedule Replay(const std::vector<TAttempt>& attempts) {
  TSchedule s;
  for (const TAttempt& a : attempts) s = ApplyAttempt(s, a);
  return s;
}

struct ScheduleCase {
  const char* name;
  std::vector<TAttempt> attempts;
  std::int32_t interval;
  std::int32_t dueDay;
  // Perfect reviews in a row that counted. A lapse sets it to 0; a perfect attempt before the due
  // day leaves it unchanged.
  std::int32_t repetitions;
};

class ScheduleRule : public ::testing::TestWithParam<ScheduleCase> {};

// The due day is the day of the last counting attempt plus the interval: a second review four days
// late, on kDay + 5, gives kDay + 5 + 6 = kDay + 11. An attempt dated before the last one is taken
// as made on that last day, so the due day never moves back with the clock.
TEST_P(ScheduleRule, GivesTheIntervalAndDueDay) {
  const ScheduleCase& c = GetParam();
  const TSchedule s = Replay(c.attempts);
  EXPECT_EQ(s.Interval, c.interval);
  EXPECT_EQ(s.DueDay, c.dueDay);
  EXPECT_EQ(s.Repetitions, c.repetitions);
  // Counts every attempt, including those that change neither interval nor repetitions.
  EXPECT_EQ(s.Attempts, static_cast<std::int32_t>(c.attempts.size()));
}

// Ease 2.5 grows by 0.1 a perfect review: 1, 6, round(6 × 2.7) = 16, round(16 × 2.8) = 45.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScheduleRule,
    ::testing::Values(
        ScheduleCase{"FirstAttemptPerfect", {Perfect(kDay)}, 1, kDay + 1, 1},
        ScheduleCase{"FirstAttemptMissed", {Missed(kDay)}, 1, kDay + 1, 0},
        ScheduleCase{"PerfectStreak",
                     {Perfect(kDay), Perfect(kDay + 1), Perfect(kDay + 7), Perfect(kDay + 23)}, 45, kDay + 68, 4},
        ScheduleCase{"MissAfterALongInterval",
                     {Perfect(kDay), Perfect(kDay + 1), Perfect(kDay + 7), Perfect(kDay + 23), Missed(kDay + 70)}, 1,
                     kDay + 71, 0},
        ScheduleCase{"HintIsALapse", {Perfect(kDay), Perfect(kDay + 1), Hinted(kDay + 7)}, 1, kDay + 8, 0},
        ScheduleCase{"AgainTheSameDayDoesNotLengthen", {Perfect(kDay), Perfect(kDay), Perfect(kDay)}, 1, kDay + 1, 1},
        ScheduleCase{"BeforeItIsDueDoesNotLengthen",
                     {Perfect(kDay), Perfect(kDay + 1), Perfect(kDay + 3)}, 6, kDay + 7, 2},
        ScheduleCase{"LateReviewCountsFromItsDay", {Perfect(kDay), Perfect(kDay + 5)}, 6, kDay + 11, 2},
        ScheduleCase{"PerfectAfterALapseStartsAgain", {Perfect(kDay), Missed(kDay + 1), Perfect(kDay + 2)}, 1,
                     kDay + 3, 1},
        ScheduleCase{"ClockMovedBackCountsAsTheLastDay", {Perfect(kDay + 10), Perfect(kDay)}, 1, kDay + 11, 1},
        ScheduleCase{"ClockMovedBackLapse", {Perfect(kDay + 10), Missed(kDay)}, 1, kDay + 11, 0}),
    [](const ::testing::TestParamInfo<ScheduleCase>& row) { return std::string(row.param.name); });

TEST(ScheduleEase, FallsOncePerDayOfLapsesAndNeverBelowItsFloor) {
  const double once = Replay({Missed(kDay)}).Ease;
  EXPECT_LT(once, kStartEase);
  // Three lapses on one day lower the ease as much as one does.
  EXPECT_DOUBLE_EQ(Replay({Missed(kDay), Missed(kDay), Hinted(kDay)}).Ease, once);
  std::vector<TAttempt> many;
  // Twenty lapses on different days are enough to reach the floor.
  for (int d = 0; d < 20; ++d) many.push_back(Missed(kDay + d));
  EXPECT_DOUBLE_EQ(Replay(many).Ease, kLowestEase);
  // A low ease makes the later intervals shorter than a fresh problem's.
  many.insert(many.end(), {Perfect(kDay + 30), Perfect(kDay + 31), Perfect(kDay + 37)});
  // Both end with three perfect reviews on their due days or later, giving 1, 6 and 6 × ease. Only
  // the third interval depends on the ease; for the fresh problem it is 16.
  EXPECT_LT(Replay(many).Interval, Replay({Perfect(kDay), Perfect(kDay + 1), Perfect(kDay + 7)}).Interval);
}

THistoryRow Row(const char* lesson, std::int32_t problem, const char* english, std::int32_t day,
                std::int32_t wrong = 0) {
  THistoryRow row;
  row.Lesson = QString::fromUtf8(lesson);
  row.Problem = problem;
  row.English = english;
  row.Day = day;
  row.Wrong = wrong;
  return row;
}

TEST(BuildSchedules, KeepsProblemsOfSameNamedLessonsAndEditedTextsApart) {
  // Four rows give three schedules, as only the first and third share the whole key. Their two
  // perfect days in a row bring that schedule to interval 6.
  const TSchedules s = BuildSchedules({
      Row("1 a/01.txt", 1, "Good morning.", kDay),
      Row("2 b/01.txt", 1, "Good morning.", kDay, 3),
      Row("1 a/01.txt", 1, "Good morning.", kDay + 1),
      Row("1 a/01.txt", 1, "Good evening.", kDay + 1, 1),
  });
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s.at({"1 a/01.txt", 1, "Good morning."}).Interval, 6);
  EXPECT_EQ(s.at({"2 b/01.txt", 1, "Good morning."}).Repetitions, 0);
  EXPECT_EQ(s.at({"1 a/01.txt", 1, "Good evening."}).Attempts, 1);
}

// Problems are stored lesson by lesson, so with 5 per lesson, library[5] is problem 1 of L2,
// "Sentence 201".
std::vector<TLibraryProblem> Library(int lessons, int problems) {
  std::vector<TLibraryProblem> library;
  for (int l = 1; l <= lessons; ++l)
    for (int p = 1; p <= problems; ++p)
      library.push_back({QStringLiteral("L%1.txt").arg(l), p, "Sentence " + std::to_string(l * 100 + p)});
  return library;
}

TSchedules DueOn(const std::vector<std::pair<TLibraryProblem, std::int32_t>>& due) {
  TSchedules s;
  for (const auto& [p, day] : due) {
    // A first perfect attempt always gives interval 1, so making it the day before puts the due
    // day exactly on the wanted one.
    TSchedule one = ApplyAttempt({}, Perfect(day - 1));
    s[{p.Lesson, p.Problem, p.English}] = one;
  }
  return s;
}

TEST(BuildQueue, MostOverdueFirstThenNewProblemsInLibraryOrderWithinTheLimits) {
  const auto library = Library(2, 5);
  // Problem 2 of L1 due today, 4 of L1 three days ago, 1 of L2 five days ago, 3 of L2 tomorrow.
  const TSchedules s = DueOn({{library[1], kDay}, {library[3], kDay - 3}, {library[5], kDay - 5}, {library[7], kDay + 1}});
  // The limits are 30 due and 3 new problems: three due ones come first, then three new ones.
  // library[7], due tomorrow, is in neither group because it already has a schedule.
  const auto queue = BuildQueue(library, s, kDay, {30, 3});
  ASSERT_EQ(queue.size(), 6u);
  EXPECT_EQ(queue[0].Problem.English, library[5].English);
  EXPECT_EQ(queue[0].Overdue, 5);
  EXPECT_EQ(queue[1].Problem.English, library[3].English);
  EXPECT_EQ(queue[2].Problem.English, library[1].English);
  EXPECT_EQ(queue[2].Overdue, 0);
  for (std::size_t i = 3; i < 6; ++i) EXPECT_TRUE(queue[i].New);
  // library[1] and library[3] have schedules, so the new problems are 0, 2 and 4.
  EXPECT_EQ(queue[3].Problem.English, library[0].English);
  EXPECT_EQ(queue[4].Problem.English, library[2].English);
  EXPECT_EQ(queue[5].Problem.English, library[4].English);

  // The limit on due problems cuts off the least overdue: those 5 and 3 days late stay, the one
  // due today drops out.
  const auto capped = BuildQueue(library, s, kDay, {2, 0});
  ASSERT_EQ(capped.size(), 2u);
  EXPECT_EQ(capped[1].Problem.English, library[3].English);
  EXPECT_TRUE(BuildQueue(library, s, kDay, {0, 0}).empty());
}

TEST(BuildQueue, AProblemWhoseTextChangedIsNewAgain) {
  auto library = Library(1, 1);
  const TSchedules s = DueOn({{library[0], kDay + 10}});
  // Scheduled but not due for ten days, so neither due nor new.
  EXPECT_TRUE(BuildQueue(library, s, kDay, {30, 10}).empty());
  library[0].English = "An edited sentence.";
  const auto queue = BuildQueue(library, s, kDay, {30, 10});
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_TRUE(queue[0].New);
}

TEST(Forecast, CountsTodayTomorrowAndTheWeekAndLearnedPerLesson) {
  const auto library = Library(2, 4);
  const TSchedules s = DueOn({{library[0], kDay - 2}, {library[1], kDay + 1}, {library[2], kDay + 6},
                              {library[3], kDay + 7}, {{QStringLiteral("gone.txt"), 1, "x"}, kDay}});
  // Today counts the overdue library[0], tomorrow library[1], and the week both of these and
  // library[2] on kDay + 6. kDay + 7 is just outside, and "gone.txt" is not in the library.
  EXPECT_EQ(Forecast(library, s, kDay), (TForecast{1, 1, 3}));

  TSchedules learned = s;
  TSchedule& one = learned[{library[5].Lesson, library[5].Problem, library[5].English}];
  // The same days as the perfect streak above, which end at an interval of 45.
  for (std::int32_t day : {kDay, kDay + 1, kDay + 7, kDay + 23}) one = ApplyAttempt(one, Perfect(day));
  ASSERT_TRUE(one.Learned());
  const auto perLesson = LearnedPerLesson(library, learned);
  // A lesson without learned problems has no entry at all, rather than a zero.
  ASSERT_EQ(perLesson.size(), 1u);
  EXPECT_EQ(perLesson.at(QStringLiteral("L2.txt")), 1);
}

}  // namespace
