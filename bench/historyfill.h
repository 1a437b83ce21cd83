/*
 * Builds the rows in memory from their index alone, apart from today's date, and inserts them as
 * one batch.
 */
#pragma once
// A history of 100,000 rows for the benchmarks.

#include <QDate>
#include <string>
#include <vector>

#include "history/historydb.h"

// 100,000 rows over a year: 20 lessons of 50 sentences.
inline void FillHistory(const QString& path, int rows) {
  THistoryDatabase db(QStringLiteral("fill"));
  db.Open(path);
  std::vector<THistoryRow> batch;
  const std::int32_t today = static_cast<std::int32_t>(QDate::currentDate().toJulianDay());
  for (int i = 0; i < rows; ++i) {
    THistoryRow r;
    // For 100,000 rows, row 0 falls 365 days ago and row 99,999 yesterday (36,499,635 / 100,000 =
    // 364).
    r.Day = today - 365 + i * 365 / rows;
    // Milliseconds since 1970-01-01, whose Julian day is 2440588.
    r.Time = (static_cast<std::int64_t>(r.Day) - 2440588) * 86400000LL + i % 86400000;
    r.Lesson = QStringLiteral("level%1/lesson%2.txt").arg(i % 4).arg(i % 20);
    r.Problem = i % 50 + 1;
    r.English = "Sentence number " + std::to_string(i % 50) + " of the lesson.";
    r.Keys = 30 + i % 7;
    r.Wrong = i % 5;
    r.Hints = i % 3 == 0 ? 1 : 0;
    r.Seconds = 6.0 + (i % 11);
    batch.push_back(std::move(r));
  }
  db.Insert(batch);
}

