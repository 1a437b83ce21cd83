#pragma once
// The pictures the build drew into the resources are PNG files. Read as PNG outright:
// a reader left to detect the format loads every image-format plugin (and the
// libraries behind them) to ask each whether it knows the file, before the first paint.

#include <QImage>
#include <QImageReader>
#include <QString>

inline QImage ReadResourcePng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}
