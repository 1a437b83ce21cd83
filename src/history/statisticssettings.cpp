/*
 * Keeps the statistics settings as lines of key=integer text. Loading starts from the defaults and
 * replaces only the values it can use, so a missing file or a bad line is no error; saving
 * replaces the whole file and reports failure to its caller.
 */
#include "history/statisticssettings.h"

#include <QFile>
#include <QStringList>

#include "shared/atomicfile.h"

namespace {

constexpr int kMaxHardCount = 999;

}  // namespace

TStatisticsSettings LoadStatisticsSettings(const QString& path) {
  TStatisticsSettings s;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return s;
  int left = 0, top = 0, width = 0, height = 0;
  int found = 0;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QByteArray line = raw.trimmed();
    const qsizetype eq = line.indexOf('=');
    // Skips lines without "=" (-1) and lines with nothing before it (0).
    if (eq <= 0) continue;
    const QByteArray key = line.left(eq).trimmed();
    bool ok = false;
    const int value = line.mid(eq + 1).trimmed().toInt(&ok);
    if (!ok) continue;
    if (key == "Left") { left = value; found |= 1; }
    else if (key == "Top") { top = value; found |= 2; }
    else if (key == "Width") { width = value; found |= 4; }
    else if (key == "Height") { height = value; found |= 8; }
    else if (key == "AllTime") s.AllTime = value != 0;
    else if (key == "HardCount" && value >= 1 && value <= kMaxHardCount) s.HardCount = value;
  }
  // Each geometry key sets its own bit, and 1+2+4+8 = 15 means all four were read; a partial
  // rectangle is dropped.
  if (found == 15 && width > 0 && height > 0) s.Bounds = QRect(left, top, width, height);
  return s;
}

bool SaveStatisticsSettings(const QString& path, const TStatisticsSettings& s, QString* error) {
  QString text;
  // An empty rectangle writes no geometry, so the next load keeps the default Bounds.
  if (!s.Bounds.isEmpty())
    text += QStringLiteral("Left=%1\nTop=%2\nWidth=%3\nHeight=%4\n")
                .arg(s.Bounds.left())
                .arg(s.Bounds.top())
                .arg(s.Bounds.width())
                .arg(s.Bounds.height());
  text += QStringLiteral("AllTime=%1\nHardCount=%2\n").arg(s.AllTime ? 1 : 0).arg(s.HardCount);
  const QByteArray bytes = text.toLatin1();
  return atomicfile::Replace(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}
