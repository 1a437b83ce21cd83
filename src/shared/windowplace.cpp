#include "shared/windowplace.h"

#include <algorithm>

namespace windowplace {
namespace {

// Edges in 64 bits: the stored figures may add up beyond the 32-bit range.
struct TSpan {
  std::int64_t Low;
  std::int64_t High;  // one past the end
};

std::int64_t Overlap(TSpan a, TSpan b) { return std::max<std::int64_t>(0, std::min(a.High, b.High) - std::max(a.Low, b.Low)); }

// The extent cut to the room and raised to the minimum (the minimum wins).
std::int64_t FitExtent(std::int64_t stored, std::int64_t room, std::int64_t minimum) {
  return std::max(std::min(stored, room), minimum);
}

// The start moved just far enough for [start, start + extent) to lie in [low, high);
// at low when the extent does not fit.
std::int64_t FitStart(std::int64_t start, std::int64_t extent, std::int64_t low, std::int64_t high) {
  return std::max(low, std::min(start, high - extent));
}

}  // namespace

QRect FitToScreens(const TStoredPlace& stored, const std::vector<QRect>& screens, QSize minimum, QMargins decoration) {
  if (screens.empty()) return QRect(stored.Left, stored.Top, stored.Width, stored.Height);
  // Everything below is the frame: the window and its decoration.
  const std::int64_t extraWidth = std::max(decoration.left(), 0) + std::max(decoration.right(), 0);
  const std::int64_t extraHeight = std::max(decoration.top(), 0) + std::max(decoration.bottom(), 0);
  const std::int64_t left = stored.Left;
  const std::int64_t top = stored.Top;
  const std::int64_t width = std::int64_t{std::max(stored.Width, 0)} + extraWidth;
  const std::int64_t height = std::int64_t{std::max(stored.Height, 0)} + extraHeight;

  // The screen holding most of the stored window (a window of no size counts as a point).
  const TSpan across{left, left + std::max<std::int64_t>(width, 1)};
  const TSpan down{top, top + std::max<std::int64_t>(height, 1)};
  std::size_t best = 0;
  std::int64_t bestArea = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const QRect& s = screens[i];
    const std::int64_t area = Overlap(across, TSpan{s.left(), std::int64_t{s.left()} + s.width()}) *
                              Overlap(down, TSpan{s.top(), std::int64_t{s.top()} + s.height()});
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  const QRect& screen = screens[best];
  const std::int64_t screenLeft = screen.left();
  const std::int64_t screenTop = screen.top();
  const std::int64_t screenRight = screenLeft + screen.width();
  const std::int64_t screenBottom = screenTop + screen.height();

  const std::int64_t w = FitExtent(width, screen.width(), std::max(minimum.width(), 1) + extraWidth);
  const std::int64_t h = FitExtent(height, screen.height(), std::max(minimum.height(), 1) + extraHeight);
  std::int64_t x = 0;
  std::int64_t y = 0;
  if (bestArea == 0) {
    // Nowhere near a screen: the middle of the primary one, as a first start has it.
    x = std::max(screenLeft, screenLeft + (screen.width() - w) / 2);
    y = std::max(screenTop, screenTop + (screen.height() - h) / 2);
  } else {
    x = FitStart(left, w, screenLeft, screenRight);
    y = FitStart(top, h, screenTop, screenBottom);
  }
  return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w - extraWidth),
               static_cast<int>(h - extraHeight));
}

}  // namespace windowplace
