#pragma once
// What the statistics window needs of the main window: the lesson loaded in the
// drill and a way to mark its problems.

#include <QString>
#include <cstdint>
#include <vector>

#include "history/lessonproblem.h"

class IStatisticsHost {
 public:
  virtual ~IStatisticsHost() = default;
  // The loaded lesson's file (full path; empty when none) and its problems in file order.
  virtual QString LessonFile() const = 0;
  virtual std::vector<TLessonProblem> LessonProblems() const = 0;
  // Puts the check mark on these problems (1-based numbers in the file) as "チェック F5"
  // does, and writes the lesson back so that the merge finds them. How many were newly
  // marked; -1 when the lesson could not be written (the drill has said why).
  virtual int CheckProblems(const std::vector<std::int32_t>& numbers) = 0;
  // "復習の設定": the daily review's own dialog.
  virtual void ShowReviewSettings() = 0;
};
