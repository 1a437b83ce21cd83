/*
 * Renders the two SVG resources to pixmaps at the requested size; the QGuiApplication must already
 * exist.
 */
#include "help/versionpictures.h"

#include "shared/svgpicture.h"

QPixmap ProgramIconPicture(int size) {
  return QPixmap::fromImage(RenderSvg({QStringLiteral(":/pictures/help/program.svg")}, QSize(size, size)));
}

QPixmap TitlePicture(int width, int height) {
  return QPixmap::fromImage(RenderSvg({QStringLiteral(":/pictures/help/title.svg")}, QSize(width, height)));
}
