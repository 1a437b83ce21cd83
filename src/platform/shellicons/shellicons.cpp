#include "platform/shellicons/shellicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <vector>

#include "shared/drawnicon.h"

namespace {

// The theme's icon of the first name it has, else the program's own picture, looked up
// and drawn when the icon is first drawn: a picture the browser never shows (the help
// file's, in a folder without one) costs nothing.
class TShellIconEngine : public QIconEngine {
 public:
  TShellIconEngine(std::initializer_list<const char*> names, QIcon (*fallback)()) : names_(names), fallback_(fallback) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("vantolo-shell-icon"); }
  QIconEngine* clone() const override { return new TShellIconEngine(*this); }

 private:
  const QIcon& Icon() {
    if (icon_.isNull()) {
      for (const char* name : names_) {
        const QString n = QString::fromLatin1(name);
        if (QIcon::hasThemeIcon(n)) {
          icon_ = QIcon::fromTheme(n);
          break;
        }
      }
      if (icon_.isNull()) icon_ = fallback_();
    }
    return icon_;
  }

  std::vector<const char*> names_;
  QIcon (*fallback_)();
  QIcon icon_;
};

QIcon ThemeIcon(std::initializer_list<const char*> names, QIcon (*fallback)()) {
  return QIcon(new TShellIconEngine(names, fallback));
}

QIcon FolderPicture() { return DrawnFolderIcon(false); }
QIcon OpenFolderPicture() { return DrawnFolderIcon(true); }

}  // namespace

QIcon RootPicture(QSize size) {
  return QIcon(DrawnPixmap(size, [size](QPainter& p) {
    p.setPen(QPen(QColor(0, 100, 0), 1));
    p.setBrush(QColor(0, 160, 0));
    const qreal inset = size.width() / 16.0 + 0.5;
    p.drawEllipse(QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset));
  }));
}

TImageList CreateBrowserImageList() {
  TImageList images;
  images.Add(RootPicture());
  return images;
}

QIcon DrawnFolderIcon(bool open) {
  return DrawnIcon([open](QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 0.8));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 220, 120));
    if (open) {
      p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    } else {
      p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
  });
}

QIcon DrawnTextFileIcon() {
  return DrawnIcon([](QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(10, 1.5), QPointF(12.5, 4), QPointF(12.5, 14.5),
                             QPointF(3.5, 14.5)}));
    p.setPen(QPen(QColor(70, 100, 170), 0.8));
    for (qreal y = 5.5; y < 13; y += 2) p.drawLine(QPointF(5, y), QPointF(11, y));
  });
}

QIcon DrawnHelpFileIcon() {
  return DrawnIcon([](QPainter& p) {
    p.setPen(QPen(QColor(30, 60, 140), 0.8));
    p.setBrush(QColor(70, 120, 210));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setPen(QPen(Qt::white, 1.6));
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(2.5, 1.5, 11, 13), Qt::AlignCenter, QStringLiteral("?"));
  });
}

void AddShellIcons(TImageList& images) {
  images.Add(ThemeIcon({"folder"}, &FolderPicture));
  images.Add(ThemeIcon({"folder-open"}, &OpenFolderPicture));
  images.Add(ThemeIcon({"text-plain", "text-x-generic"}, &DrawnTextFileIcon));
  images.Add(ThemeIcon({"help-contents", "help-browser", "text-html"}, &DrawnHelpFileIcon));
}
