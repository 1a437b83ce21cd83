#pragma once
// The statistics window's view of the main window: the drill's lesson.

#include "history/statisticshost.h"

class TDrill;
class TfrmMain;

class TStatisticsHostAdapter : public IStatisticsHost {
 public:
  // The drill's lesson, whose check marks the window may set.
  TStatisticsHostAdapter(TfrmMain& w, TDrill& drill) : w_(w), drill_(drill) {}
  QString LessonFile() const override;
  std::vector<TLessonProblem> LessonProblems() const override;
  int CheckProblems(const std::vector<std::int32_t>& numbers) override;
  void ShowReviewSettings() override;

 private:
  TfrmMain& w_;
  TDrill& drill_;
};
