#include "platform/agent/characterwindow.h"

#include <QBitmap>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPropertyAnimation>
#include <QXmlStreamReader>

#include "platform/screens/screenplace.h"
#include "speech/controls.h"

#include <X11/Xlib.h>

namespace agent {

namespace {

constexpr int kMaxSide = 512;  // larger pictures are scaled down to this

QSize Bounded(QSize size) {
  if (size.isEmpty()) return QSize(128, 128);
  if (size.width() <= kMaxSide && size.height() <= kMaxSide) return size;
  return size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio);
}

// The size an SVG picture asks for, read from its root element's width and height
// (else its view box) without the SVG renderer; empty when it names none.
QSize SvgSize(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  if (!xml.readNextStartElement() || xml.name() != u"svg") return {};
  const QXmlStreamAttributes a = xml.attributes();
  const auto length = [&a](QLatin1StringView name) {
    QStringView text = a.value(name);
    if (text.endsWith(u"px")) text.chop(2);
    return text.toDouble();
  };
  QSizeF size(length(QLatin1StringView("width")), length(QLatin1StringView("height")));
  if (size.isEmpty()) {
    const QList<QStringView> box = a.value(QLatin1StringView("viewBox")).split(u' ', Qt::SkipEmptyParts);
    if (box.size() == 4) size = QSizeF(box[2].toDouble(), box[3].toDouble());
  }
  return size.toSize();
}

[[noreturn]] void Fail(const QString& file, const char* why) {
  throw ControlError("The character file \"" + file.toStdString() + "\" cannot be loaded: " + why);
}

}  // namespace

bool CharacterWindow::DesktopComposites() {
  if (QGuiApplication::platformName() != u"xcb") return true;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return true;
  const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.constData(), False);
  const bool composites = XGetSelectionOwner(display, selection) != None;
  XCloseDisplay(display);
  return composites;
}

CharacterWindow::CharacterWindow(const QString& file)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // A title of its own: the main window and the message boxes are the ones called "Vantolo".
  setWindowTitle(QStringLiteral("Vantolo キャラクタ"));

  const QString path = file.isEmpty() ? QStringLiteral(":/agent/character.svg") : file;
  if (!QFileInfo(path).isFile()) Fail(file, "no such file");
  const QString suffix = QFileInfo(path).suffix().toLower();
  QSize size;
  if (file.isEmpty()) {
    // The built-in picture is ours and good: it is drawn when first shown, so a
    // character that stays hidden never loads the SVG renderer.
    size = Bounded(SvgSize(path));
    pending_ = path;
  } else if (suffix == u"svg" || suffix == u"svgz") {
    // Drawn by Qt's SVG image plugin, opened only now: the program itself links no
    // SVG library, which would be loaded at every start before the first paint.
    QImageReader svg(path, suffix.toLatin1());
    svg.setAutoDetectImageFormat(false);
    const QSize natural = svg.size();
    if (!natural.isValid()) Fail(file, "not a picture");
    size = Bounded(natural);
    svg.setScaledSize(size);
    const QImage image = svg.read();
    if (image.isNull()) Fail(file, "not a picture");
    still_ = QPixmap::fromImage(image);
  } else {
    QImageReader reader(path);
    if (reader.supportsAnimation() && reader.imageCount() != 1) {
      movie_ = std::make_unique<QMovie>(path);
      if (!movie_->isValid() || !movie_->jumpToFrame(0)) Fail(file, "not a picture");
      size = Bounded(movie_->currentImage().size());
      connect(movie_.get(), &QMovie::frameChanged, this, [this] {
        UpdateMask();
        update();
      });
      movie_->start();
    } else {
      const QImage image = reader.read();
      if (image.isNull()) Fail(file, "not a picture");
      size = Bounded(image.size());
      still_ = QPixmap::fromImage(image.size() == size ? image
                                                       : image.scaled(size, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation));
    }
  }
  setFixedSize(size);
  SetComposited(DesktopComposites());
  fade_ = new QPropertyAnimation(this, "windowOpacity", this);
  fade_->setDuration(kFadeMs);
  connect(fade_, &QPropertyAnimation::finished, this, [this] {
    if (fade_->endValue().toDouble() <= 0.0) hide();
  });
}

CharacterWindow::~CharacterWindow() = default;

void CharacterWindow::SetComposited(bool composited) {
  composited_ = composited;
  setAttribute(Qt::WA_TranslucentBackground, composited);
  if (composited) {
    clearMask();
  } else {
    UpdateMask();
  }
}

void CharacterWindow::UpdateMask() {
  // A picture not drawn yet gets its mask when it is drawn.
  if (composited_ || !pending_.isEmpty()) return;
  const QImage frame = CurrentFrame().toImage().scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (frame.isNull()) return;
  // Half-transparent edge pixels count as the character's.
  setMask(QBitmap::fromImage(frame.createAlphaMask(Qt::ThresholdAlphaDither)));
}

void CharacterWindow::DrawPending() const {
  if (pending_.isEmpty()) return;
  QImageReader svg(pending_, "svg");
  svg.setAutoDetectImageFormat(false);
  svg.setScaledSize(size());
  still_ = QPixmap::fromImage(svg.read());
  pending_.clear();
}

QPixmap CharacterWindow::CurrentFrame() const {
  if (movie_) return movie_->currentPixmap();
  DrawPending();
  return still_;
}

void CharacterWindow::MoveTo(QPoint position) {
  // A stored place may be anything: the character stays wholly on a screen, where
  // it can be seen and dragged.
  const QPoint fitted =
      windowplace::FitToScreens({position.x(), position.y(), width(), height()}, AvailableScreenAreas(), size())
          .topLeft();
  move(fitted);
  if (onMoved) onMoved(fitted, kProgramMoved);
}

void CharacterWindow::Appear(bool fast) {
  if (!pending_.isEmpty()) {
    DrawPending();
    UpdateMask();
  }
  fade_->stop();
  if (fast) {
    setWindowOpacity(1.0);
    show();
    return;
  }
  if (!isVisible()) setWindowOpacity(0.0);
  show();
  fade_->setStartValue(windowOpacity());
  fade_->setEndValue(1.0);
  fade_->start();
}

void CharacterWindow::Disappear(bool fast) {
  fade_->stop();
  if (fast || !isVisible()) {
    hide();
    return;
  }
  fade_->setStartValue(windowOpacity());
  fade_->setEndValue(0.0);
  fade_->start();
}

void CharacterWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), CurrentFrame());
}

void CharacterWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  grab_ = event->globalPosition().toPoint() - pos();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint target = event->globalPosition().toPoint() - grab_;
  if (target == pos()) return;
  move(target);
  if (onMoved) onMoved(target, kUserMoved);
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

}  // namespace agent
