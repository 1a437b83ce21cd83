/*
 * Builds history rows and reads and writes whole files, so that tests can compare both exactly.
 */
#pragma once
// Rows and files for the history tests.

#include <QDate>
#include <QFile>
#include <QString>
#include <string>

#include "history/historydb.h"

inline THistoryRow Row(const QString& lesson, std::int32_t problem, const std::string& english, int keys, int wrong,
                       int hints, double seconds, std::int32_t day = 2460000) {
  THistoryRow r;
  // Depends on the problem alone: problem 2 gives 1700000000002 on whatever day.
  r.Time = 1700000000000LL + problem;
  r.Day = day;
  r.Lesson = lesson;
  r.Problem = problem;
  r.English = english;
  r.Keys = keys;
  r.Wrong = wrong;
  r.Hints = hints;
  r.Seconds = seconds;
  return r;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives the same empty array as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that look like nothing: the same for the same size.
inline QByteArray Noise(qsizetype size) {
  QByteArray bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    // Unsigned, so the product wraps at 32 bits by rule.
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}
