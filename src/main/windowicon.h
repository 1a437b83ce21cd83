#pragma once
// The program's window icon: PNG pictures the build draws from desktop/vantolo.svg
// (drawwindowicon.cpp), carried as resources ":/vantolo/vantolo-<size>.png".

#include <QIcon>
#include <QPixmap>
#include <array>

#include "main/resourcepng.h"

inline constexpr std::array<int, 6> kWindowIconSizes{16, 24, 32, 48, 64, 128};

inline QIcon WindowIcon() {
  QIcon icon;
  for (const int side : kWindowIconSizes)
    icon.addPixmap(QPixmap::fromImage(ReadResourcePng(QStringLiteral(":/vantolo/vantolo-%1.png").arg(side))));
  return icon;
}
