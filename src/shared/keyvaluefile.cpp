/*
 * Turns small "name=number" text files into a map and back: Read drops what it cannot parse, Write
 * hands the finished text to the atomic replace in one piece.
 */
#include "shared/keyvaluefile.h"

#include <QFile>

#include "shared/atomicfile.h"

namespace keyvaluefile {

std::map<QByteArray, int> Read(const QString& path) {
  std::map<QByteArray, int> values;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return values;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QByteArray line = raw.trimmed();
    const qsizetype eq = line.indexOf('=');
    // -1 means no "=" and 0 an empty name; "A=1=2" passes here but is dropped below, as "1=2" is
    // no number.
    if (eq <= 0) continue;
    bool ok = false;
    const int value = line.mid(eq + 1).trimmed().toInt(&ok);
    if (ok) values[line.left(eq).trimmed()] = value;
  }
  return values;
}

bool Write(const QString& path, const std::vector<std::pair<const char*, int>>& values, QString* error) {
  std::string text;
  for (const auto& [name, value] : values) text += std::string(name) + "=" + std::to_string(value) + "\n";
  return atomicfile::Replace(path, text, error);
}

}  // namespace keyvaluefile
