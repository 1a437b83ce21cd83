/*
 * Makes icons whose pictures are rendered from SVG files when a size is first asked for. The
 * SvgIcon functions wrap the drawings in an engine; its pixmap picks the drawing for the wanted
 * side, has RenderSvg paint the layers and keeps the result in an inner QIcon, which serves later
 * requests.
 */
#include "shared/svgpicture.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>
#include <utility>

namespace {

// Draws from the SVG files on demand and hands the drawn pixmaps to a plain icon, which
// keeps them and makes the disabled and selected looks as for any other icon.
class TSvgIconEngine final : public QIconEngine {
 public:
  TSvgIconEngine(std::vector<TSvgDrawing> drawings, QList<QSize> sizes)
      : drawings_(std::move(drawings)), sizes_(std::move(sizes)) {
    // DrawingFor relies on this ascending order.
    std::sort(drawings_.begin(), drawings_.end(),
              [](const TSvgDrawing& a, const TSvgDrawing& b) { return a.Side < b.Side; });
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Asks for device pixels: a 16 × 16 rectangle at ratio 2 gets a 32 × 32 picture, not an
    // enlarged small one.
    QPixmap drawn = pixmap(rect.size() * dpr, mode, state);
    drawn.setDevicePixelRatio(dpr);
    painter->drawPixmap(rect, drawn);
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return QSize(side, side);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0 || drawings_.empty()) return QPixmap();
    if (!rendered_.availableSizes().contains(QSize(side, side))) {
      const QImage image = RenderSvg(DrawingFor(side).Layers, QSize(side, side));
      // A failed rendering is not kept, so the next request tries again.
      if (image.isNull()) return QPixmap();
      rendered_.addPixmap(QPixmap::fromImage(image));
    }
    // The size is already in device pixels; the explicit ratio of 1.0 keeps QIcon from scaling it
    // again.
    return rendered_.pixmap(QSize(side, side), 1.0, mode, state);
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
  bool isNull() override { return drawings_.empty(); }
  QString key() const override { return QStringLiteral("vantolo-svg"); }
  QIconEngine* clone() const override { return new TSvgIconEngine(*this); }

 private:
  // The smallest drawing at least as large as side, else the largest: with 16 and 32, a side of 24
  // takes 32 and 48 also takes 32. Needs at least one drawing, which pixmap checks first.
  const TSvgDrawing& DrawingFor(int side) const {
    for (const TSvgDrawing& d : drawings_)
      if (d.Side >= side) return d;
    return drawings_.back();
  }

  std::vector<TSvgDrawing> drawings_;
  QList<QSize> sizes_;
  QIcon rendered_;  // the sizes drawn so far
};

}  // namespace

// Paints the layers in list order, later ones on top, each stretched to the full size. One layer
// that cannot be loaded makes the whole result null.
QImage RenderSvg(const QStringList& layers, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (const QString& layer : layers) {
    QSvgRenderer svg(layer);
    if (!svg.isValid()) return QImage();
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return image;
}

QIcon SvgIcon(std::vector<TSvgDrawing> drawings) {
  QList<QSize> sizes;
  for (const TSvgDrawing& d : drawings) sizes.append(QSize(d.Side, d.Side));
  // The sizes are collected before the move empties drawings; QIcon takes ownership of the engine.
  return QIcon(new TSvgIconEngine(std::move(drawings), std::move(sizes)));
}

QIcon SvgIcon(const QStringList& layers, std::initializer_list<int> sides) {
  QList<QSize> sizes;
  for (const int side : sides) sizes.append(QSize(side, side));
  // std::max must not be given an empty list, hence the 0; DrawingFor then still falls back to
  // this single drawing.
  return QIcon(new TSvgIconEngine({TSvgDrawing{sides.size() ? std::max(sides) : 0, layers}}, std::move(sizes)));
}

QString FolderSvg(bool open) {
  return open ? QStringLiteral(":/pictures/shared/folder-open.svg") : QStringLiteral(":/pictures/shared/folder.svg");
}
