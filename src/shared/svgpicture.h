#pragma once
// The program's pictures are SVG files in the resources (":/pictures/<folder>/<name>.svg").
// An icon made of them draws a size when it is first asked for and keeps it, so a
// picture never shown is never drawn, and one shown is drawn once per size.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// One drawing of a picture: SVG files painted one over another, made for pictures of
// Side pixels (a small size may have a drawing of its own on the pixel grid).
struct TSvgDrawing {
  int Side = 0;
  QStringList Layers;
};

// The layers painted over each other into a transparent image of size pixels, each
// filling it, antialiased; a null image when a layer cannot be read.
QImage RenderSvg(const QStringList& layers, QSize size);

// An icon of several drawings: a size takes the drawing made for the smallest side not
// below it, or the largest one. The sides of the drawings are the icon's sizes.
QIcon SvgIcon(std::vector<TSvgDrawing> drawings);
// An icon of one drawing, listing sides as its sizes (any other size is drawn too).
QIcon SvgIcon(const QStringList& layers, std::initializer_list<int> sides);

// The folder picture, closed or open: the library browser's folders and the editor's
// folder buttons show the same one.
QString FolderSvg(bool open);
