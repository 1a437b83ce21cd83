#pragma once
// Screens that put a window where the test says and remember what they were asked.

#include <QPoint>
#include <QSize>
#include <utility>
#include <vector>

#include "shared/screens.h"

class TPlacingScreens : public IScreens {
 public:
  QPoint TopLeftOnSomeScreen(QPoint topLeft, QSize size) const override {
    asked.emplace_back(topLeft, size);
    return answer;
  }
  QPoint answer;
  mutable std::vector<std::pair<QPoint, QSize>> asked;
};
