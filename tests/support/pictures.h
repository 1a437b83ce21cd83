#pragma once
// What the picture tests look at: how much of a picture is painted, and how many colours it has.

#include <QColor>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <vector>

// Pixels with any opacity.
inline int PaintedPixels(const QImage& image) {
  int painted = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) painted += image.pixelColor(x, y).alpha() > 0;
  return painted;
}

// The share of pixels that have one of the picture's five most frequent colours: near 1
// for a picture drawn on the pixel grid, lower for one scaled down from a large drawing,
// whose edges are blends.
inline double ShareOfFiveCommonestColours(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) ++counts[argb.pixel(x, y)];
  std::vector<int> n(counts.begin(), counts.end());
  std::sort(n.rbegin(), n.rend());
  int common = 0;
  for (std::size_t i = 0; i < n.size() && i < 5; ++i) common += n[i];
  return argb.isNull() ? 0.0 : static_cast<double>(common) / (argb.width() * argb.height());
}
