/*
 * Places windows on the screens connected at the moment of the call, measured by their available
 * geometry. A stored place goes through windowplace::FitToScreens with the window's minimum size
 * and frame margins, while a bare position is kept unless it misses every screen. Nothing is
 * cached between calls.
 */
#include "platform/screens/screenplace.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

std::vector<QRect> AvailableScreenAreas() {
  std::vector<QRect> areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) areas.push_back(primary->availableGeometry());
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) areas.push_back(screen->availableGeometry());
  return areas;
}

QPoint TopLeftOnSomeScreen(QPoint topLeft, QSize size) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(QRect(topLeft, size))) return topLeft;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return topLeft;
  const QRect screen = primary->availableGeometry();
  // A 400x300 window on a 1920x1040 area at 0,0 goes to 760,370.
  return QPoint(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2);
}

namespace {
// Before a window is first shown its frame is not known; this leaves room for the
// title bar and borders of the common window managers.
constexpr QMargins kAssumedDecoration(4, 32, 4, 4);
}  // namespace

void ApplyStoredPlace(QWidget& window, const windowplace::TStoredPlace& stored) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  const QMargins known(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                       frame.bottom() - inner.bottom());
  // Frame and inner geometry coincide while the frame is unknown, which makes all four margins
  // zero and selects the assumed ones.
  const QMargins decoration = known.isNull() ? kAssumedDecoration : known;
  const QRect place = windowplace::FitToScreens(stored, AvailableScreenAreas(), window.minimumSize(), decoration);
  window.resize(place.size());
  window.move(place.topLeft());
}
