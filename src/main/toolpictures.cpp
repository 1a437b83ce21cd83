/*
 * Draws each tool picture with painter calls in a 32 x 32 area. DrawToolPicture picks the case,
 * and small helpers supply the shapes that pictures share: text, loudspeaker, block arrow,
 * triangle and key cap. Helpers and cases leave their pen, brush and font set on the painter, so a
 * step that needs another look must set it first. Later shapes cover earlier ones, which makes the
 * order of the calls part of the picture.
 */
#include "main/toolpictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Colours that several pictures share: changing one changes all of those.
const QColor kInk(40, 48, 72);
const QColor kBlue(52, 110, 200);
const QColor kGreen(40, 150, 80);
const QColor kRed(200, 60, 50);
const QColor kAmber(235, 170, 30);

// Centres the text in the box. The size is in pixels, so it does not vary with the paint device's
// resolution. The pen keeps the text's colour afterwards and the brush is not touched.
void Glyph(QPainter& p, const QRectF& box, const QString& text, const QColor& color, int pixelSize, bool bold = true) {
  QFont f(QStringLiteral("IPAPGothic"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(color);
  p.drawText(box, Qt::AlignCenter, text);
}

// A loudspeaker in the left half, sound waves to its right.
void Speaker(QPainter& p, const QColor& color, bool waves = true) {
  // A box from x 3 to 8 joined to a cone that widens from 8 to 14, both symmetrical about y = 16.
  QPainterPath body;
  body.moveTo(3, 12);
  body.lineTo(8, 12);
  body.lineTo(14, 6);
  body.lineTo(14, 26);
  body.lineTo(8, 20);
  body.lineTo(3, 20);
  body.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(body);
  if (waves) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc runs
    // from -50 to +50 degrees about (15, 16), so it bulges to the right and reaches x = 20.
    p.drawArc(QRectF(10, 10, 10, 12), -50 * 16, 100 * 16);
  }
}

// Fills a seven-point block arrow centred on the height y, with a shaft 8 high and a head 20 high.
// The left arrow mirrors the right one about x = 16: 5 becomes 27, 17 becomes 15 and 28 becomes 4.
// A change to one branch needs its mirror in the other.
void Arrow(QPainter& p, bool right, const QColor& color, qreal y = 16) {
  QPainterPath path;
  if (right) {
    path.moveTo(5, y - 4); path.lineTo(17, y - 4); path.lineTo(17, y - 10); path.lineTo(28, y);
    path.lineTo(17, y + 10); path.lineTo(17, y + 4); path.lineTo(5, y + 4);
  } else {
    path.moveTo(27, y - 4); path.lineTo(15, y - 4); path.lineTo(15, y - 10); path.lineTo(4, y);
    path.lineTo(15, y + 10); path.lineTo(15, y + 4); path.lineTo(27, y + 4);
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

void Triangle(QPainter& p, QPointF at, qreal size, const QColor& color) {
  QPainterPath path;
  path.moveTo(at.x(), at.y() - size);
  path.lineTo(at.x() + size * 1.6, at.y());
  path.lineTo(at.x(), at.y() + size);
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

// Fills the lower right corner, from 17.5 to 31.5 both ways, and covers what is there, so it is
// called last. The half-pixel offset lets the border, one pixel wide, fall on whole pixels.
void Key(QPainter& p, const QString& label) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(250, 250, 245));
  p.drawRoundedRect(QRectF(17.5, 19.5, 14, 12), 2, 2);
  Glyph(p, QRectF(17.5, 19.5, 14, 12), label, kInk, 8);
}

}  // namespace

void DrawToolPicture(QPainter& p, ToolPicture picture) {
  // There is no default: a value without a case draws nothing, and a compiler can warn of a
  // missing one. A new ToolPicture needs a case here and a name at the same place in the table of
  // toolicons.cpp.
  switch (picture) {
    case ToolPicture::ShowEnglish:
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(QColor(255, 255, 255));
      p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
      Glyph(p, QRectF(2, 5, 28, 22), QStringLiteral("Ab"), kBlue, 15);
      break;
    case ToolPicture::ShowJapanese:
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(QColor(255, 255, 255));
      p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
      Glyph(p, QRectF(2, 5, 28, 22), QStringLiteral("和"), kRed, 17);
      break;
    case ToolPicture::ReadEnglish:
      Speaker(p, kInk);
      Glyph(p, QRectF(16, 4, 16, 24), QStringLiteral("A"), kBlue, 16);
      break;
    case ToolPicture::ReadJapanese:
      Speaker(p, kInk);
      Glyph(p, QRectF(16, 4, 16, 24), QStringLiteral("あ"), kRed, 14);
      break;
    case ToolPicture::ReadNone:
      // Drawn without waves, as the cross takes their place.
      Speaker(p, QColor(120, 120, 120), false);
      p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(19, 10), QPointF(29, 22));
      p.drawLine(QPointF(29, 10), QPointF(19, 22));
      break;
    case ToolPicture::ReadBefore:
      Speaker(p, kInk);
      Glyph(p, QRectF(16, 0, 16, 16), QStringLiteral("1"), kGreen, 13);
      // The keyboard sign below the figure puts typing after the speech; ReadAfter swaps the two
      // halves.
      Glyph(p, QRectF(16, 16, 16, 16), QStringLiteral("⌨"), QColor(120, 120, 120), 11, false);
      break;
    case ToolPicture::ReadAfter:
      Speaker(p, kInk);
      Glyph(p, QRectF(16, 0, 16, 16), QStringLiteral("⌨"), QColor(120, 120, 120), 11, false);
      Glyph(p, QRectF(16, 16, 16, 16), QStringLiteral("2"), kGreen, 13);
      break;
    case ToolPicture::Exit:
      p.setPen(QPen(kInk, 2));
      p.setBrush(QColor(180, 130, 80));
      p.drawRect(QRectF(4, 3, 14, 26));
      p.setBrush(kInk);
      p.drawEllipse(QPointF(15, 16), 1.2, 1.2);
      // Drawn last to lie over the door: it runs from x 5 to 28, the door from 4 to 18.
      Arrow(p, true, kRed, 16);
      break;
    case ToolPicture::Help:
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawEllipse(QRectF(3, 3, 26, 26));
      Glyph(p, QRectF(3, 3, 26, 26), QStringLiteral("?"), Qt::white, 20);
      break;
    case ToolPicture::About:
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawEllipse(QRectF(3, 3, 26, 26));
      Glyph(p, QRectF(3, 3, 26, 26), QStringLiteral("i"), Qt::white, 20);
      break;
    case ToolPicture::Back:
      Arrow(p, false, kBlue);
      break;
    case ToolPicture::Forward:
      Arrow(p, true, kBlue);
      break;
    case ToolPicture::Shuffle: {
      p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
      // The curves are open paths, and drawPath would fill the area between each curve and its
      // chord if a brush were set.
      p.setBrush(Qt::NoBrush);
      QPainterPath a, b;
      // The second curve mirrors the first about y = 16, so they cross midway. Both end at x = 25,
      // one unit inside the triangles that start at 24, which leaves no gap.
      a.moveTo(3, 9); a.cubicTo(14, 9, 16, 23, 25, 23);
      b.moveTo(3, 23); b.cubicTo(14, 23, 16, 9, 25, 9);
      p.drawPath(a);
      p.drawPath(b);
      Triangle(p, QPointF(24, 9), 4, kInk);
      Triangle(p, QPointF(24, 23), 4, kInk);
      break;
    }
    case ToolPicture::Hint:
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(kAmber);
      p.drawEllipse(QRectF(8, 2, 16, 16));
      p.setBrush(QColor(150, 150, 150));
      p.drawRect(QRectF(12, 18, 8, 6));
      Key(p, QStringLiteral("F2"));
      break;
    case ToolPicture::SpeakJapanese:
      Speaker(p, kInk);
      Glyph(p, QRectF(15, 0, 17, 18), QStringLiteral("あ"), kRed, 12);
      Key(p, QStringLiteral("F3"));
      break;
    case ToolPicture::SpeakEnglish:
      Speaker(p, kInk);
      Glyph(p, QRectF(15, 0, 17, 18), QStringLiteral("A"), kBlue, 13);
      Key(p, QStringLiteral("F4"));
      break;
    case ToolPicture::Check:
      p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // A polyline is not filled, so the brush needs no clearing here.
      p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(9, 18), QPointF(20, 4)}));
      Key(p, QStringLiteral("F5"));
      break;
    case ToolPicture::CheckMerge:
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2, 2, 12, 15));
      p.drawRect(QRectF(18, 2, 12, 15));
      p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(7, 13), QPointF(12, 5)}));
      p.drawPolyline(QPolygonF({QPointF(20, 9), QPointF(23, 13), QPointF(28, 5)}));
      p.setPen(QPen(kBlue, 2));
      // The two lines meet at (16, 24), the middle of the top edge of the box drawn below.
      p.drawLine(QPointF(8, 18), QPointF(16, 24));
      p.drawLine(QPointF(24, 18), QPointF(16, 24));
      p.setBrush(kBlue);
      p.drawRect(QRectF(12, 24, 8, 6));
      break;
    case ToolPicture::Options: {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(110, 110, 120));
      // With the origin at the centre, one tooth drawn eight times, turned by 45 degrees after
      // each, makes the whole ring.
      p.translate(16, 16);
      for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-2.5, -14, 5, 7));
        p.rotate(45);
      }
      // The disc's radius of 10 covers the inner ends of the teeth, which reach in to 7. The hole
      // is a light circle painted on top, not a transparent one.
      p.drawEllipse(QPointF(0, 0), 10, 10);
      p.setBrush(QColor(240, 240, 240));
      p.drawEllipse(QPointF(0, 0), 4, 4);
      // This clears the whole transform, the caller's own included, so a scale or offset must be
      // set anew before the next picture.
      p.resetTransform();
      break;
    }
    case ToolPicture::Editor:
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3, 2, 20, 27));
      p.setPen(QPen(QColor(150, 150, 160), 1));
      // Five lines of text, at y 8, 12, 16, 20 and 24.
      for (int y = 8; y <= 24; y += 4) p.drawLine(QPointF(6, y), QPointF(19, y));
      // Shifting before turning makes (22, 18) the pivot; in the other order the shift itself
      // would be turned. The pencil is described upright about the origin, and its point at (0,
      // 10) lands near (15.6, 25.7).
      p.translate(22, 18);
      p.rotate(40);
      p.setPen(QPen(kInk, 1));
      p.setBrush(kAmber);
      p.drawRect(QRectF(-2.5, -12, 5, 18));
      p.setBrush(kInk);
      p.drawPolygon(QPolygonF({QPointF(-2.5, 6), QPointF(2.5, 6), QPointF(0, 10)}));
      p.resetTransform();
      break;
    case ToolPicture::Pause:
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawRect(QRectF(8, 6, 6, 20));
      p.drawRect(QRectF(18, 6, 6, 20));
      break;
    case ToolPicture::Stop:
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawRect(QRectF(8, 8, 16, 16));
      break;
    case ToolPicture::ReadAll:
      Triangle(p, QPointF(10, 16), 10, kGreen);
      break;
    case ToolPicture::ReadFromCaret:
      p.setPen(QPen(kInk, 2));
      p.drawLine(QPointF(7, 5), QPointF(7, 27));
      // Size 9 puts the tip at x 26.4, and the start at 12 keeps the triangle clear of the line at
      // 7.
      Triangle(p, QPointF(12, 16), 9, kGreen);
      break;
    case ToolPicture::WordAtCaret:
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(QColor(255, 250, 200));
      p.drawRoundedRect(QRectF(2, 9, 28, 14), 3, 3);
      Glyph(p, QRectF(2, 9, 28, 14), QStringLiteral("word"), kInk, 10);
      p.setPen(QPen(kBlue, 2));
      p.drawLine(QPointF(16, 24), QPointF(16, 30));
      break;
    case ToolPicture::History: {
      // A little bar chart on a page, with a rising line over it.
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 3.5, 27, 25));
      p.setPen(Qt::NoPen);
      const qreal heights[] = {6, 10, 8, 14, 18};
      for (int i = 0; i < 5; ++i) {
        p.setBrush(i == 4 ? kAmber : kBlue);
        // The bars stand on y = 26 and grow upwards by starting higher, as y counts downwards: bar
        // 2, 8 high, starts at (15, 18).
        p.drawRect(QRectF(5 + i * 5, 26 - heights[i], 3.5, heights[i]));
      }
      p.setPen(QPen(kRed, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(11, 12), QPointF(16, 13), QPointF(21, 8), QPointF(27, 5)}));
      break;
    }
    case ToolPicture::Review: {
      // A calendar page with a turning arrow: what comes back today.
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 5.5, 22, 21));
      p.setPen(Qt::NoPen);
      p.setBrush(kRed);
      p.drawRect(QRectF(4, 6, 21, 5));
      p.setBrush(kInk);
      // Drawn after the red band to lie over it; they start at y 3, above the page's top edge at
      // 5.5.
      p.drawRect(QRectF(8, 3, 2, 5));
      p.drawRect(QRectF(19, 3, 2, 5));
      p.setBrush(kBlue);
      // Six squares: columns at x 7, 12 and 17, rows at y 14 and 19.
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) p.drawRect(QRectF(7 + col * 5, 14 + row * 5, 3, 3));
      p.setPen(QPen(kAmber, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      // From 30 degrees the arc sweeps 270 anticlockwise to 300, leaving a gap at the lower right.
      // It starts near (28.2, 19), which the arrowhead drawn next covers.
      p.drawArc(QRectF(17, 16, 12, 12), 30 * 16, 270 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(kAmber);
      p.drawPolygon(QPolygonF({QPointF(26.5, 14.5), QPointF(30.5, 19.5), QPointF(24.5, 20.5)}));
      break;
    }
  }
}
