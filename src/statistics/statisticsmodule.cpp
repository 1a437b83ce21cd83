// The entry of the statistics module: the program finds it by name after opening
// the module, and hands the window its services.
#include "statistics/statisticswindow.h"

extern "C" __attribute__((visibility("default"))) IStatisticsWindow* VantoloMakeStatisticsWindow(
    TStatisticsServices* services, QWidget* parent) {
  return new TfrmStatistics(std::move(*services), parent);
}

// The program's declaration and this definition must agree.
static_assert(std::is_same_v<decltype(VantoloMakeStatisticsWindow), TMakeStatisticsWindow>);
