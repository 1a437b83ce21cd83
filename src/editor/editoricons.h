#pragma once
// The 16 x 16 pictures of the editor's tool bar and menus (SVG files, editor/pictures).

#include <QIcon>

enum class EditorPicture {
  NewFolder,
  New,
  Open,
  Save,
  SaveAs,
  Undo,
  Cut,
  Copy,
  Paste,
  Delete,
  SelectAll,
  Check,
  Example,
};

QIcon EditorIcon(EditorPicture picture);
