/*
 * Turns a finished problem into a history row and hands it to the store, with the lesson named
 * relative to the data folder.
 */
#include "history/historyrecorder.h"

#include <QDir>

#include "history/historystore.h"

QString HistoryLessonName(const QString& dataFolder, const QString& lessonFile) {
  if (lessonFile.isEmpty()) return {};
  // For a data folder "D:/data", "D:/data/unit1/a.txt" becomes "unit1/a.txt".
  return QDir(dataFolder).relativeFilePath(lessonFile);
}

THistoryRecorder::THistoryRecorder(THistoryStore& store, QString dataFolder, std::function<QDateTime()> now)
    : store_(store), dataFolder_(std::move(dataFolder)), now_(std::move(now)) {}

void THistoryRecorder::ProblemFinished(const TFinishedProblem& problem) {
  // Read once, so that Time and Day agree even at midnight.
  const QDateTime now = now_();
  THistoryRow row;
  row.Time = now.toMSecsSinceEpoch();
  row.Day = static_cast<std::int32_t>(now.date().toJulianDay());
  row.Lesson = HistoryLessonName(dataFolder_, problem.LessonFile);
  row.Problem = problem.ProblemNumber;
  row.English = problem.English;
  row.Keys = problem.KeysTyped;
  row.Wrong = problem.WrongKeys;
  row.Hints = problem.Hints;
  row.Seconds = problem.Seconds;
  row.ReadFirst = problem.ReadFirst;
  store_.Record(std::move(row));
}
