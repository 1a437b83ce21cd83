/*
 * Loads and saves the window's settings as integer values under text keys; the loader checks
 * ranges, while the saver writes the values as they are.
 */
#include "statistics/statisticssettings.h"

#include "shared/keyvaluefile.h"

namespace {

constexpr int kMaxHardCount = 999;

}  // namespace

TStatisticsSettings LoadStatisticsSettings(const QString& path) {
  TStatisticsSettings s;
  int left = 0, top = 0, width = 0, height = 0;
  // One bit for each bound, so 15 means that all four were seen; with Height missing it is 7 and
  // Bounds stays empty.
  int found = 0;
  for (const auto& [key, value] : keyvaluefile::Read(path)) {
    if (key == "Left") { left = value; found |= 1; }
    else if (key == "Top") { top = value; found |= 2; }
    else if (key == "Width") { width = value; found |= 4; }
    else if (key == "Height") { height = value; found |= 8; }
    else if (key == "AllTime") s.AllTime = value != 0;
    else if (key == "HardCount" && value >= 1 && value <= kMaxHardCount) s.HardCount = value;
  }
  if (found == 15 && width > 0 && height > 0) s.Bounds = QRect(left, top, width, height);
  return s;
}

bool SaveStatisticsSettings(const QString& path, const TStatisticsSettings& s, QString* error) {
  std::vector<std::pair<const char*, int>> values;
  // Empty bounds are left out, so that the next load keeps the default place.
  if (!s.Bounds.isEmpty())
    values = {{"Left", s.Bounds.left()}, {"Top", s.Bounds.top()}, {"Width", s.Bounds.width()}, {"Height", s.Bounds.height()}};
  values.insert(values.end(), {{"AllTime", s.AllTime ? 1 : 0}, {"HardCount", s.HardCount}});
  return keyvaluefile::Write(path, values, error);
}
