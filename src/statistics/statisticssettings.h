#pragma once
// The statistics window's own settings, in a small text file of their own beside
// "Vanto.dat" (the settings record stays as it is): its bounds, the charted range and
// how many hard problems the check button marks.

#include <QRect>
#include <QString>

struct TStatisticsSettings {
  QRect Bounds;          // empty: the window's default place
  bool AllTime = false;  // false: the last 30 days
  int HardCount = 5;
  friend bool operator==(const TStatisticsSettings&, const TStatisticsSettings&) = default;
};

// Defaults for a missing or unreadable file; unknown lines and bad values are skipped.
TStatisticsSettings LoadStatisticsSettings(const QString& path);
// Replaces the file atomically. False with *error on failure.
bool SaveStatisticsSettings(const QString& path, const TStatisticsSettings& settings, QString* error = nullptr);
