#pragma once
// The main window's tool buttons, one row each: which bar, name, hint, picture, kind
// and handler. The window builds its three tool bars from this table.

#include <QFont>
#include <QString>
#include <span>

#include "main/toolicons.h"

class QAction;
class TfrmMain;

enum class TToolGroup { None, ReadMode, ReadTiming };

struct TToolDef {
  int Bar;                           // 1, 2 (Write page) or 3 (Listen & Read page)
  QAction* TfrmMain::*Member;        // null: a separator
  const char* Name;
  const char* Hint;
  const char* Caption;               // null: the hint
  ToolPicture Picture;
  bool Checkable;
  TToolGroup Group;
  void (*Click)(TfrmMain& w, QAction* sender);
};

std::span<const TToolDef> MainToolTable();

// The main window's "ＭＳ Ｐゴシック" at a pixel size.
QFont GothicPixelFont(int pixels, bool bold = false);
