#pragma once
// The statistics window's view of the main window: the drill's lesson.

#include "history/statisticshost.h"

class TfrmMain;

class TStatisticsHostAdapter : public IStatisticsHost {
 public:
  explicit TStatisticsHostAdapter(TfrmMain& w) : w_(w) {}
  QString LessonFile() const override;
  std::vector<TLessonProblem> LessonProblems() const override;
  int CheckProblems(const std::vector<std::int32_t>& numbers) override;
  void ShowReviewSettings() override;

 private:
  TfrmMain& w_;
};
