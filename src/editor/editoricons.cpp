#include "editor/editoricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "shared/drawnicon.h"

namespace {

const QColor kInk(40, 48, 72);
const QColor kPaper(252, 252, 248);
const QColor kBlue(52, 110, 200);
const QColor kGreen(40, 150, 80);
const QColor kRed(200, 60, 50);
const QColor kAmber(235, 170, 30);

// A sheet with a folded corner, its text lines optional.
void Sheet(QPainter& p, const QRectF& r, bool lines = true) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 4, r.top());
  path.lineTo(r.right(), r.top() + 4);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
  p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
  if (!lines) return;
  p.setPen(QPen(QColor(150, 160, 180), 1));
  for (qreal y = r.top() + 6; y < r.bottom() - 1; y += 2.5)
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void Folder(QPainter& p, const QColor& color) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(color);
  QPainterPath path;
  path.moveTo(1.5, 4.5);
  path.lineTo(6, 4.5);
  path.lineTo(7.5, 6);
  path.lineTo(14.5, 6);
  path.lineTo(14.5, 13.5);
  path.lineTo(1.5, 13.5);
  path.closeSubpath();
  p.drawPath(path);
}

void Disk(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kBlue);
  p.drawRoundedRect(r, 1, 1);
  p.setBrush(kPaper);
  p.drawRect(QRectF(r.left() + 2.5, r.top(), r.width() - 5, r.height() * 0.4));
  p.setBrush(QColor(200, 205, 215));
  p.drawRect(QRectF(r.left() + 3.5, r.bottom() - r.height() * 0.35, r.width() - 7, r.height() * 0.35));
}

void Plus(QPainter& p, QPointF at, const QColor& color) {
  p.setPen(QPen(color, 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(at.x() - 3, at.y()), QPointF(at.x() + 3, at.y()));
  p.drawLine(QPointF(at.x(), at.y() - 3), QPointF(at.x(), at.y() + 3));
}

void Draw(QPainter& p, EditorPicture picture) {
  switch (picture) {
    case EditorPicture::NewFolder:
      Folder(p, kAmber);
      Plus(p, QPointF(11.5, 3.5), kGreen);
      break;
    case EditorPicture::New:
      Sheet(p, QRectF(2.5, 1.5, 10, 13), false);
      Plus(p, QPointF(11.5, 11.5), kGreen);
      break;
    case EditorPicture::Open:
      Folder(p, kAmber);
      p.setBrush(QColor(250, 210, 110));
      {
        QPainterPath lid;
        lid.moveTo(3.5, 8.5);
        lid.lineTo(15.5, 8.5);
        lid.lineTo(13.5, 13.5);
        lid.lineTo(1.5, 13.5);
        lid.closeSubpath();
        p.drawPath(lid);
      }
      break;
    case EditorPicture::Save:
      Disk(p, QRectF(2.5, 2.5, 11, 11));
      break;
    case EditorPicture::SaveAs:
      Disk(p, QRectF(1.5, 1.5, 10, 10));
      p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9, 14), QPointF(14.5, 8.5));
      break;
    case EditorPicture::Undo: {
      p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(4, 4, 9, 9), 90 * 16, -250 * 16);
      QPainterPath head;
      head.moveTo(1.5, 6);
      head.lineTo(7, 2);
      head.lineTo(7, 10);
      head.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawPath(head);
      break;
    }
    case EditorPicture::Cut:
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(2, 10, 4, 4));
      p.drawEllipse(QRectF(10, 10, 4, 4));
      p.drawLine(QPointF(5.5, 10.5), QPointF(11, 1.5));
      p.drawLine(QPointF(10.5, 10.5), QPointF(5, 1.5));
      break;
    case EditorPicture::Copy:
      Sheet(p, QRectF(1.5, 1.5, 8, 10));
      Sheet(p, QRectF(6.5, 4.5, 8, 10));
      break;
    case EditorPicture::Paste:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(190, 140, 80));
      p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
      p.setBrush(QColor(200, 205, 215));
      p.drawRect(QRectF(4.5, 1.5, 4, 2));
      Sheet(p, QRectF(6.5, 5.5, 8, 9.5));
      break;
    case EditorPicture::Delete:
      p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
      p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
      break;
    case EditorPicture::SelectAll:
      Sheet(p, QRectF(2.5, 1.5, 11, 13));
      p.setPen(QPen(kBlue, 1, Qt::DashLine));
      p.setBrush(QColor(52, 110, 200, 60));
      p.drawRect(QRectF(3.5, 5.5, 9, 7));
      break;
    case EditorPicture::Check:
      Sheet(p, QRectF(1.5, 1.5, 10, 13));
      p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      {
        QPainterPath tick;
        tick.moveTo(6, 9.5);
        tick.lineTo(9, 13);
        tick.lineTo(15, 4);
        p.drawPath(tick);
      }
      break;
    case EditorPicture::Example:
      Sheet(p, QRectF(2.5, 1.5, 11, 13), false);
      p.setPen(QPen(kRed, 1.2));
      p.drawLine(QPointF(4.5, 5), QPointF(11.5, 5));
      p.setPen(QPen(kBlue, 1.2));
      p.drawLine(QPointF(4.5, 8), QPointF(10, 8));
      p.setPen(QPen(kGreen, 1.2, Qt::DotLine));
      p.drawLine(QPointF(4.5, 11), QPointF(11.5, 11));
      break;
  }
}

}  // namespace

QIcon EditorIcon(EditorPicture picture) {
  QIcon icon;
  for (const int scale : {1, 2})
    icon.addPixmap(DrawnPixmap(QSize(16 * scale, 16 * scale), [picture](QPainter& p) { Draw(p, picture); }, scale));
  return icon;
}
