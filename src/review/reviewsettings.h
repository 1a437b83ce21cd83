#pragma once
// The daily review's own settings, in a small text file beside "Vanto.dat" (the
// settings record stays as it is): whether the review is offered at all and how many
// problems it brings a day.

#include <QString>

struct TReviewSettings {
  bool Enabled = true;  // false: no review button and no key
  int DailyDue = 30;    // problems due, at most a day
  int DailyNew = 10;    // problems never typed, at most a day
  friend bool operator==(const TReviewSettings&, const TReviewSettings&) = default;
};

// The ranges the dialog offers and the reader accepts.
constexpr int kMaxDailyDue = 999;
constexpr int kMaxDailyNew = 999;

inline QString ReviewSettingsName() { return QStringLiteral("Review.ini"); }

// Defaults for a missing or unreadable file; unknown lines and values out of range are skipped.
TReviewSettings LoadReviewSettings(const QString& path);
// Replaces the file atomically. False with *error on failure.
bool SaveReviewSettings(const QString& path, const TReviewSettings& settings, QString* error = nullptr);
