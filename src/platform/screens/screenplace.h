#pragma once
// A window's stored place and size applied on the screens there are now.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "shared/screens.h"
#include "shared/windowplace.h"

class QWidget;

// The available areas (without panels and docks) of the screens, the primary first.
std::vector<QRect> AvailableScreenAreas();

// Resizes and moves window to the stored place fitted onto the screens
// (windowplace::FitToScreens), within the window's minimum size.
void ApplyStoredPlace(QWidget& window, const windowplace::TStoredPlace& stored);

// topLeft as it stands when a window of that size there touches some screen; else the
// place that centres it on the primary screen.
QPoint TopLeftOnSomeScreen(QPoint topLeft, QSize size);

// The desktop's screens as the windows are handed them.
class TDesktopScreens : public IScreens {
 public:
  QPoint TopLeftOnSomeScreen(QPoint topLeft, QSize size) const override { return ::TopLeftOnSomeScreen(topLeft, size); }
};
