#pragma once
// The lessons of the data folder as the daily review sees them, and today's queue
// gathered into one drill whose records go back into each problem's own file.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "lesson/lesson.h"

class THistoryStore;
#include "review/reviewschedule.h"

namespace review {

// Every problem of every lesson file in the data folder and its first-level folders
// (the folders the library shows), lessons in path order, problems in file order;
// lesson names are paths below the folder, as the history names them. Files that are
// no lessons (reading texts, damaged files) are passed over.
std::vector<TLibraryProblem> ScanLibrary(const QString& dataFolder);

// The queue's problems as one drill, in queue order: each problem's three lines from
// its file as it is now. A lesson that is gone, cannot be read or no longer holds
// the problem with the same English at the same place is left out and its name
// (below the data folder) added to *skipped once.
TLesson GatherQueue(const std::vector<TQueueItem>& queue, const QString& dataFolder, QStringList* skipped);

// The library and every problem's schedule, read together: what today's queue and the
// review's figures are worked out from. Null when the history cannot be used. Waits
// for the history's worker: not for the GUI thread.
struct TReviewState {
  std::vector<TLibraryProblem> Library;
  TSchedules Schedules;
};
std::optional<TReviewState> ReadReviewState(THistoryStore& store, const QString& dataFolder);

}  // namespace review
