/*
 * Compares two pictures row by row as 32-bit words, grows one box around the pixels that differ,
 * and converts that box to logical pixels by rounding outward.
 */
#include "drill/changedarea.h"

#include <QtMath>
#include <cstring>

QRect ChangedArea(const QImage& before, const QImage& after, qreal ratio) {
  const auto logical = [ratio](const QRect& device) {
    if (ratio == 1.0) return device;
    // Outward: every device pixel that changed lies within the logical rectangle.
    const int left = qFloor(device.left() / ratio), top = qFloor(device.top() / ratio);
    // QRect's right and bottom are inclusive, hence the + 1 before dividing and the - 1 after: at
    // ratio 1.5, device column 4 gives left 2 and right 3.
    const int right = qCeil((device.right() + 1) / ratio), bottom = qCeil((device.bottom() + 1) / ratio);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  };
  if (before.size() != after.size() || before.format() != after.format() || before.depth() != 32)
    return logical(after.rect());
  const int w = after.width();
  const auto rowBytes = static_cast<std::size_t>(w) * 4;
  int top = -1, bottom = -1, left = w, right = -1;
  for (int y = 0; y < after.height(); ++y) {
    const auto* a = reinterpret_cast<const quint32*>(before.constScanLine(y));
    const auto* b = reinterpret_cast<const quint32*>(after.constScanLine(y));
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // Just the columns outside the box so far are compared, so a row can widen it but not shrink
    // it.
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    int z = w - 1;
    while (z > right && a[z] == b[z]) --z;
    right = std::max(right, z);
  }
  if (top < 0) return {};
  return logical(QRect(QPoint(left, top), QPoint(right, bottom)));
}
