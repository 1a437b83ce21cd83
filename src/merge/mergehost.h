#pragma once
// What the merge window asks of the main window.

#include <QString>

class TImageList;

class IMergeHost {
 public:
  virtual ~IMergeHost() = default;
  // The data folder, ending with "/".
  virtual QString DataFolder() const = 0;
  // The small pictures every window's library browser shares.
  virtual const TImageList& BrowserImages() const = 0;
  // Just before a merge reads its sources: the lesson open in the drill is written
  // back, so that the check marks set since it was opened take part.
  virtual void WriteBackOpenLesson() = 0;
  // The merge has written path: a list that shows its folder lists it, and a lesson
  // open from that path is dropped, so that its old lines are never written over it.
  virtual void LessonFileWritten(const QString& path) = 0;
};
