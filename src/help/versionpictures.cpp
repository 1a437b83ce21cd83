#include "help/versionpictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "shared/drawnicon.h"

QPixmap ProgramIconPicture(int size) {
  return DrawnPixmap(QSize(size, size), [size](QPainter& p) {
    p.scale(size / 32.0, size / 32.0);
    QLinearGradient tile(0, 0, 0, 32);
    tile.setColorAt(0, QColor(40, 96, 200));
    tile.setColorAt(1, QColor(16, 52, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // The V of the name.
    QPainterPath v;
    v.moveTo(6, 7);
    v.lineTo(11, 7);
    v.lineTo(15, 20);
    v.lineTo(19, 7);
    v.lineTo(24, 7);
    v.lineTo(17.5, 26);
    v.lineTo(12.5, 26);
    v.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(v);
    // The drop: the voice that reads the sentences aloud.
    p.setBrush(QColor(40, 170, 70));
    p.drawEllipse(QRectF(22, 19, 7, 7));
  });
}

QPixmap TitlePicture(int width, int height) {
  return DrawnPixmap(QSize(width, height), [width, height](QPainter& p) {
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, QColor(225, 236, 252));
    band.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(0, 0, width, height), 4, 4);

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(height * 3 / 4);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    const QRectF text(8, 0, width - 16, height);
    p.setPen(QColor(200, 210, 230));
    p.drawText(text.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantolo"));
    p.setPen(QColor(20, 60, 150));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantolo"));
    // The typing bar of the drill after the name.
    const qreal nameWidth = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Vantolo"));
    p.fillRect(QRectF(8 + nameWidth + 6, height - 9, 14, 3), QColor(128, 128, 128));
  });
}
