#pragma once
// A temporary data folder for one test: appdir points at it while the object lives.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <string_view>

#include "shared/appdir.h"

class TempDataFolder {
 public:
  TempDataFolder() { appdir::SetDataFolder(dir_.path()); }
  ~TempDataFolder() { appdir::SetDataFolder(QString()); }
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  // Writes bytes to a file below the folder, creating its folders.
  QString write(const QString& name, std::string_view bytes) const {
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return p;
  }
  std::string read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }

 private:
  QTemporaryDir dir_;
};
