/*
 * Gives the statistics window the drill's lesson as numbered problems and saves the check marks it
 * sets.
 */
#include "main/statisticshostadapter.h"

#include "drill/drill.h"
#include "main/mainreview.h"
#include "main/ufmain.h"

QString TStatisticsHostAdapter::LessonFile() const {
  return drill_.HasLesson() ? drill_.FLesson.FLessonFileName : QString();
}

std::vector<TLessonProblem> TStatisticsHostAdapter::LessonProblems() const {
  std::vector<TLessonProblem> problems;
  const auto& lines = drill_.FLesson.FLines;
  // Three lines make a problem and an incomplete last group is skipped: of 7 lines, i takes 0 and
  // 3, giving problems 1 and 2.
  for (std::size_t i = 0; i + 2 < lines.size(); i += 3)
    problems.push_back({static_cast<std::int32_t>(i / 3 + 1), lines[i + 1], ReadFigures(lines[i + 2])[2] == 1});
  return problems;
}

int TStatisticsHostAdapter::CheckProblems(const std::vector<std::int32_t>& numbers) {
  const int marked = drill_.SetCheckMarks(numbers);
  if (marked == 0) return 0;
  // -1 means marks were set but the save failed; 0, above, that none was set and nothing was
  // written.
  return drill_.SaveLesson() ? marked : -1;
}

void TStatisticsHostAdapter::ShowReviewSettings() { w_.Review().ShowSettingsDialog(); }
