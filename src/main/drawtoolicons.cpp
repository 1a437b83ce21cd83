// Build tool: draws every tool-button picture into one strip, side by side in the
// order of ToolPicture, and writes it as a PNG file (the path is the only argument).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "main/toolpictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <strip.png>\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);
  QImage strip(kToolPictureCount * kToolPictureSide, kToolPictureSide, QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  {
    QPainter p(&strip);
    for (int i = 0; i < kToolPictureCount; ++i) {
      p.save();
      p.translate(i * kToolPictureSide, 0);
      p.setClipRect(0, 0, kToolPictureSide, kToolPictureSide);
      p.setRenderHint(QPainter::Antialiasing);
      p.setRenderHint(QPainter::TextAntialiasing);
      DrawToolPicture(p, static_cast<ToolPicture>(i));
      p.restore();
    }
  }
  if (!strip.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
