#pragma once
// The small pictures of the library browser: one image list shared by every window's
// browser. Index 0 is the program's own root picture; AddShellIcons appends the
// desktop's folder, open-folder, text-file and help-file icons.

#include <QIcon>
#include <QSize>
#include <vector>

class TImageList {
 public:
  explicit TImageList(QSize size = QSize(16, 16)) : size_(size) {}
  // Appends an icon; returns its index.
  int Add(const QIcon& icon);
  // The icon at index; a null icon for an index out of range.
  QIcon Icon(int index) const;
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

// The root picture: a filled green circle.
QIcon RootPicture(QSize size = QSize(16, 16));

// An image list holding the root picture alone (index 0).
TImageList CreateBrowserImageList();

// Appends, in this order, the folder, open-folder, text-file and help-file icons of the
// desktop's icon theme; the program's own pictures stand in where the theme has none.
void AddShellIcons(TImageList& images);

// The program's own stand-ins (also used when no icon theme is installed).
QIcon DrawnFolderIcon(bool open);
QIcon DrawnTextFileIcon();
QIcon DrawnHelpFileIcon();
