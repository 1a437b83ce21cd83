#pragma once
// The program's window icon, from the program's SVG (desktop/vantolo.svg) and its
// drawing for 16 pixels (desktop/vantolo-16.svg), carried as resources.

#include <QIcon>
#include <array>
#include <vector>

#include "shared/svgpicture.h"

// The sizes a window manager is handed the icon at.
inline constexpr std::array<int, 6> kWindowIconSizes{16, 24, 32, 48, 64, 128};

inline QIcon WindowIcon() {
  std::vector<TSvgDrawing> drawings;
  for (const int side : kWindowIconSizes)
    drawings.push_back({side, {side <= 16 ? QStringLiteral(":/pictures/main/vantolo-16.svg")
                                          : QStringLiteral(":/pictures/main/vantolo.svg")}});
  return SvgIcon(std::move(drawings));
}
