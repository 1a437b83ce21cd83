#pragma once
// Fitting a window's stored place and size onto the screens. The settings record
// holds whatever its file held, so the four figures may be anything a 32-bit
// integer can be; the result always lies on a screen's available area.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

namespace windowplace {

// A window's place and size as the settings record stores them: the frame's
// top-left corner and the window's size.
struct TStoredPlace {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The place to give the window: the frame's top-left corner and the window's size,
// as stored. screens: the available areas of the screens, the primary screen first;
// decoration: what the window manager's frame adds around the window (title bar
// above). The frame is sized from the stored size, raised to minimum and cut to
// the screen the stored frame overlaps most, then moved just far enough to lie
// wholly on that screen; a frame that overlaps no screen is centred on the primary
// one. A window whose minimum is larger than its screen keeps its frame's top-left
// corner (and so its title bar) on the screen. No screens: the stored figures.
QRect FitToScreens(const TStoredPlace& stored, const std::vector<QRect>& screens, QSize minimum = QSize(),
                   QMargins decoration = QMargins());

}  // namespace windowplace
