#pragma once
// Turns the drill's report of a finished problem into a row of the practice history.

#include <QDateTime>
#include <QString>
#include <functional>

#include "drill/practicelog.h"

class THistoryStore;

// The lesson file as the history names it: its path relative to the data folder.
QString HistoryLessonName(const QString& dataFolder, const QString& lessonFile);

class THistoryRecorder : public IPracticeLog {
 public:
  THistoryRecorder(THistoryStore& store, QString dataFolder,
                   std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });
  void ProblemFinished(const TFinishedProblem& problem) override;

 private:
  THistoryStore& store_;
  QString dataFolder_;
  std::function<QDateTime()> now_;
};
