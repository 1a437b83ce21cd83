#pragma once
// Pictures the program draws itself, for icons and the like.

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSize>

// A transparent picture of pixels device pixels at pixel ratio dpr, painted antialiased
// by paint(QPainter&).
template <typename Paint>
QPixmap DrawnPixmap(QSize pixels, Paint paint, qreal dpr = 1.0) {
  QPixmap pixmap(pixels);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  p.end();
  return pixmap;
}

// A picture drawn on a 16-pixel grid, painted at 16 and at 32 pixels so that both
// icon sizes look sharp.
template <typename Paint>
QIcon DrawnIcon(Paint paint) {
  QIcon icon;
  for (const int side : {16, 32})
    icon.addPixmap(DrawnPixmap(QSize(side, side), [&](QPainter& p) {
      p.scale(side / 16.0, side / 16.0);
      paint(p);
    }));
  return icon;
}
