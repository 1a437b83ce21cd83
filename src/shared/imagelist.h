#pragma once
// The small pictures of the library browser: one image list shared by every window's
// browser. Index 0 is the program's own root picture; the platform's shell icons
// append the folder, open-folder, text-file and help-file icons.

#include <QIcon>
#include <QSize>
#include <vector>

class TImageList {
 public:
  explicit TImageList(QSize size = QSize(16, 16)) : size_(size) {}
  // Appends an icon; returns its index.
  int Add(const QIcon& icon) {
    icons_.push_back(icon);
    return Count() - 1;
  }
  // The icon at index; a null icon for an index out of range.
  QIcon Icon(int index) const {
    return index < 0 || index >= Count() ? QIcon() : icons_[static_cast<std::size_t>(index)];
  }
  int Count() const { return static_cast<int>(icons_.size()); }
  QSize ImageSize() const { return size_; }

 private:
  QSize size_;
  std::vector<QIcon> icons_;
};

// Picture indexes of the browser's image list.
enum TBrowserPicture : int {
  kRootPicture = 0,
  kFolderPicture = 1,
  kOpenFolderPicture = 2,
  kTextFilePicture = 3,
  kHelpFilePicture = 4,
};
