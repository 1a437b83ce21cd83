#pragma once
// The screens a window is placed on, behind an interface so that the windows need
// not know the platform's: the program hands the desktop's, a test may hand its own.

#include <QPoint>
#include <QSize>

class IScreens {
 public:
  virtual ~IScreens() = default;
  // topLeft as it stands when a window of that size there touches some screen; else
  // the place that centres it on the primary screen.
  virtual QPoint TopLeftOnSomeScreen(QPoint topLeft, QSize size) const = 0;
};
