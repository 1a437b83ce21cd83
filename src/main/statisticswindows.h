#pragma once
// Makes the statistics window for the main window: the program's maker opens the
// module that carries it (statisticsmodule.h), a test's makes it directly.

#include <QString>

#include "statistics/statisticsinterface.h"

class IStatisticsWindows {
 public:
  virtual ~IStatisticsWindows() = default;
  // A new window, or null with the reason in *error.
  virtual IStatisticsWindow* Make(TStatisticsServices services, QWidget* parent, QString* error) = 0;
};
