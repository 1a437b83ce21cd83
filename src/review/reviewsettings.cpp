/*
 * Reads and writes the review settings as whole numbers under named keys. Each value is checked by
 * itself, so a bad one leaves its default in place without affecting the others.
 */
#include "review/reviewsettings.h"

#include "shared/keyvaluefile.h"

TReviewSettings LoadReviewSettings(const QString& path) {
  TReviewSettings s;
  for (const auto& [key, value] : keyvaluefile::Read(path)) {
    if (key == "Enabled" && (value == 0 || value == 1)) s.Enabled = value == 1;
    else if (key == "DailyDue" && value >= 1 && value <= kMaxDailyDue) s.DailyDue = value;
    else if (key == "DailyNew" && value >= 0 && value <= kMaxDailyNew) s.DailyNew = value;
  }
  return s;
}

bool SaveReviewSettings(const QString& path, const TReviewSettings& s, QString* error) {
  return keyvaluefile::Write(path, {{"Enabled", s.Enabled ? 1 : 0}, {"DailyDue", s.DailyDue}, {"DailyNew", s.DailyNew}},
                             error);
}
