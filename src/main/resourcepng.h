#pragma once
// PNG pictures in the resources (the style's tool-bar arrows). Read as PNG outright: a
// reader left to detect the format loads every image-format plugin (and the libraries
// behind them) to ask each whether it knows the file, before the first paint.

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QStringList>

inline QImage ReadResourcePng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// One icon of the pictures at paths, one size each; null when any of them cannot be read.
inline QIcon ReadResourcePngIcon(const QStringList& paths) {
  QIcon icon;
  for (const QString& path : paths) {
    const QImage image = ReadResourcePng(path);
    if (image.isNull()) return QIcon();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
