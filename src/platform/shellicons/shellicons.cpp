#include "platform/shellicons/shellicons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <vector>

#include "shared/svgpicture.h"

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

// The browser shows its pictures at 16 pixels, and at 32 on a display of twice the density.
QIcon ShellPicture(const QString& svg) { return SvgIcon({svg}, {16, 32}); }

}  // namespace

QIcon RootPicture(QSize size) {
  return SvgIcon({QStringLiteral(":/pictures/shellicons/root.svg")}, {size.width()});
}

TImageList CreateBrowserImageList() {
  TImageList images;
  images.Add(RootPicture());
  return images;
}

QIcon DrawnFolderIcon(bool open) { return ShellPicture(FolderSvg(open)); }

QIcon DrawnTextFileIcon() { return ShellPicture(QStringLiteral(":/pictures/shellicons/text-file.svg")); }

QIcon DrawnHelpFileIcon() { return ShellPicture(QStringLiteral(":/pictures/shellicons/help-file.svg")); }

void AddShellIcons(TImageList& images) {
  images.Add(ThemeIcon({"folder"}, [] { return DrawnFolderIcon(false); }));
  images.Add(ThemeIcon({"folder-open"}, [] { return DrawnFolderIcon(true); }));
  images.Add(ThemeIcon({"text-plain", "text-x-generic"}, &DrawnTextFileIcon));
  images.Add(ThemeIcon({"help-contents", "help-browser", "text-html"}, &DrawnHelpFileIcon));
}
