#include "main/toolicons.h"

#include <QImage>
#include <QPixmap>

#include "main/resourcepng.h"

QIcon ToolIcon(ToolPicture picture) {
  // Decoded once: drawing the pictures at every start cost more than the rest of the tool bars.
  static const QImage strip = ReadResourcePng(QStringLiteral(":/vantolo/toolicons.png"));
  const int index = static_cast<int>(picture);
  if (strip.width() < kToolPictureCount * kToolPictureSide) return QIcon();
  return QIcon(QPixmap::fromImage(strip.copy(index * kToolPictureSide, 0, kToolPictureSide, kToolPictureSide)));
}
