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
};
