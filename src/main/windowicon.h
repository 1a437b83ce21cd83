#pragma once
// The program's window icon: PNG pictures the build draws from desktop/vantolo.svg
// (drawwindowicon.cpp), carried as resources ":/vantolo/vantolo-<size>.png".

#include <QIcon>
#include <array>

#include "main/resourcepng.h"

inline constexpr std::array<int, 6> kWindowIconSizes{16, 24, 32, 48, 64, 128};

inline QIcon WindowIcon() {
  QStringList paths;
  for (const int side : kWindowIconSizes) paths << QStringLiteral(":/vantolo/vantolo-%1.png").arg(side);
  return ReadResourcePngIcon(paths);
}
