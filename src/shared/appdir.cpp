#include "shared/appdir.h"

#include <QCoreApplication>
#include <QDir>

namespace appdir {
namespace {
QString& Folder() {
  static QString folder;
  return folder;
}
}  // namespace

void SetDataFolder(const QString& folder) {
  QString f = QDir::fromNativeSeparators(QDir(folder).absolutePath());
  if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  Folder() = f;
}

QString DataFolder() {
  if (Folder().isEmpty()) SetDataFolder(QCoreApplication::applicationDirPath());
  return Folder();
}

QString File(const QString& name) { return DataFolder() + name; }

}  // namespace appdir
