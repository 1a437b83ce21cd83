#pragma once
// The small settings files of the program's own (beside "Vanto.dat"): one "Name=number"
// a line, in ASCII.

#include <QByteArray>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace keyvaluefile {

// The whole-number values of the file by name; empty for a missing or unreadable file.
// Lines without "=", with an empty name or a value that is no whole number are skipped;
// a name given twice keeps its last value.
std::map<QByteArray, int> Read(const QString& path);

// Replaces the file atomically with the values in the order given. False with *error on failure.
bool Write(const QString& path, const std::vector<std::pair<const char*, int>>& values, QString* error = nullptr);

}  // namespace keyvaluefile
