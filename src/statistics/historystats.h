#pragma once
// What the statistics window shows, worked out from the history's sums: figures per
// day, the current lesson's problems by difficulty, and the history as CSV.

#include <QDate>
#include <QTimeZone>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/historydb.h"
#include "history/lessonproblem.h"

struct TDayFigures {
  std::int32_t Day = 0;                 // Julian day number
  std::int64_t Problems = 0;            // problems finished
  std::optional<double> Accuracy;       // correct keys / keys, 0..1; none without keys
  std::optional<double> Speed;          // correct keys per minute; none without time
};

// The days charted: the last 30 (today and the 29 before it), or all time (from the
// first day with practice, never later than today).
constexpr int kRecentDays = 30;
std::int32_t FirstChartedDay(bool allTime, std::int32_t today, const std::vector<TDayTotals>& totals);

// One entry per day from firstDay to lastDay; days without practice have no problems
// and neither accuracy nor speed. Totals outside the range are left out.
std::vector<TDayFigures> DailyFigures(const std::vector<TDayTotals>& totals, std::int32_t firstDay,
                                      std::int32_t lastDay);

struct TProblemDifficulty {
  std::int32_t Number = 0;
  std::string English;
  bool Checked = false;
  std::int64_t Attempts = 0;
  std::int64_t Wrong = 0;
  std::int64_t Hints = 0;
  // Wrong keys and hints per attempt; 0 for a problem never typed.
  double PerAttempt() const { return Attempts > 0 ? static_cast<double>(Wrong + Hints) / static_cast<double>(Attempts) : 0.0; }
};

// The lesson's problems with the history of their English sentences (a sentence's
// history follows it when the lesson is edited), hardest first: more wrong keys and
// hints per attempt first, then more attempts, then file order; problems never typed
// come last, in file order.
std::vector<TProblemDifficulty> RankByDifficulty(const std::vector<TLessonProblem>& problems,
                                                 const std::vector<TSentenceTotals>& totals);

// The numbers of the n hardest problems among those that needed a wrong key or a hint.
std::vector<std::int32_t> HardestProblems(const std::vector<TProblemDifficulty>& ranked, int n);

// The rows as CSV: UTF-8 with a byte-order mark, a header line, CR LF line ends;
// times in the given zone.
std::string HistoryCsv(const std::vector<THistoryRow>& rows, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Everything the statistics window shows, read from the history in one go.
struct TStatistics {
  std::vector<TDayFigures> Days;
  std::vector<TProblemDifficulty> Problems;  // the lesson's, hardest first
};
TStatistics ReadStatistics(const THistoryDatabase* db, bool allTime, std::int32_t today, const QString& lesson,
                           const std::vector<TLessonProblem>& problems);
