#include "main/statisticshostadapter.h"

#include "drill/drill.h"
#include "main/mainreview.h"
#include "main/ufmain.h"

QString TStatisticsHostAdapter::LessonFile() const {
  return w_.FDrill->HasLesson() ? w_.FDrill->FLesson.FLessonFileName : QString();
}

std::vector<TLessonProblem> TStatisticsHostAdapter::LessonProblems() const {
  std::vector<TLessonProblem> problems;
  const auto& lines = w_.FDrill->FLesson.FLines;
  for (std::size_t i = 0; i + 2 < lines.size(); i += 3)
    problems.push_back({static_cast<std::int32_t>(i / 3 + 1), lines[i + 1], ReadFigures(lines[i + 2])[2] == 1});
  return problems;
}

int TStatisticsHostAdapter::CheckProblems(const std::vector<std::int32_t>& numbers) {
  const int marked = w_.FDrill->SetCheckMarks(numbers);
  if (marked == 0) return 0;
  return w_.FDrill->SaveLesson() ? marked : -1;
}

void TStatisticsHostAdapter::ShowReviewSettings() { w_.FReview->ShowSettingsDialog(); }
