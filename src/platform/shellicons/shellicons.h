#pragma once
// The desktop's icons for the library browser's image list, and the program's own
// pictures where the desktop has none.

#include <QIcon>
#include <QSize>

#include "shared/imagelist.h"

// The root picture: a filled green circle.
QIcon RootPicture(QSize size = QSize(16, 16));

// An image list holding the root picture alone (index 0).
TImageList CreateBrowserImageList();

// Appends, in this order, the folder, open-folder, text-file and help-file icons of the
// desktop's icon theme; the program's own pictures stand in where the theme has none.
void AddShellIcons(TImageList& images);

// The program's own stand-ins (also used when no icon theme is installed), drawn from
// its SVG pictures; the folder is the one the editor shows too.
QIcon DrawnFolderIcon(bool open);
QIcon DrawnTextFileIcon();
QIcon DrawnHelpFileIcon();
