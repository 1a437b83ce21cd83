#include "review/reviewsettings.h"

#include <QFile>

#include "shared/atomicfile.h"

TReviewSettings LoadReviewSettings(const QString& path) {
  TReviewSettings s;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return s;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QByteArray line = raw.trimmed();
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QByteArray key = line.left(eq).trimmed();
    bool ok = false;
    const int value = line.mid(eq + 1).trimmed().toInt(&ok);
    if (!ok) continue;
    if (key == "Enabled" && (value == 0 || value == 1)) s.Enabled = value == 1;
    else if (key == "DailyDue" && value >= 1 && value <= kMaxDailyDue) s.DailyDue = value;
    else if (key == "DailyNew" && value >= 0 && value <= kMaxDailyNew) s.DailyNew = value;
  }
  return s;
}

bool SaveReviewSettings(const QString& path, const TReviewSettings& s, QString* error) {
  const QByteArray text = QStringLiteral("Enabled=%1\nDailyDue=%2\nDailyNew=%3\n")
                              .arg(s.Enabled ? 1 : 0)
                              .arg(s.DailyDue)
                              .arg(s.DailyNew)
                              .toLatin1();
  return atomicfile::Replace(path, std::string_view(text.constData(), static_cast<std::size_t>(text.size())), error);
}
