#include "shared/appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace appdir {
namespace {
QString& Folder() {
  static QString folder;
  return folder;
}

bool CopyTree(const QString& from, const QString& to, QString* error) {
  const QDir source(from);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
    if (info.isDir()) {
      if (!QDir().mkpath(target)) {
        if (error) *error = QStringLiteral("フォルダを作成できません: ") + target;
        return false;
      }
      continue;
    }
    QFile file(path);
    if (!file.copy(target)) {
      if (error) *error = path + QStringLiteral(": ") + file.errorString();
      return false;
    }
    // Installed files are read-only; the learner's copies must be writable.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
  }
  return true;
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

QString InstalledDataOf(const QString& executableFolder) {
  return QDir::cleanPath(executableFolder + QStringLiteral("/../share/vantolo"));
}

bool IsInstalled(const QString& executableFolder) {
  const QFileInfo folder(executableFolder);
  if (!folder.isWritable()) return true;
  // Whoever may write everywhere (root) still runs an installed copy from <prefix>/bin.
  return folder.fileName() == QLatin1String("bin") && QFileInfo(InstalledDataOf(executableFolder)).isDir();
}

QString UserDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vantolo");
}

bool CopyFolderWhole(const QString& from, const QString& to, QString* error) {
  const QString parent = QFileInfo(to).absolutePath();
  if (!QDir().mkpath(parent)) {
    if (error) *error = QStringLiteral("フォルダを作成できません: ") + parent;
    return false;
  }
  QTemporaryDir staging(parent + QStringLiteral("/.Vantolo-copy-XXXXXX"));
  if (!staging.isValid()) {
    if (error) *error = staging.errorString();
    return false;
  }
  if (QFileInfo(from).isDir() && !CopyTree(from, staging.path(), error)) return false;
  QFile::setPermissions(staging.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (!QDir().rename(staging.path(), to)) {
    if (error) *error = QStringLiteral("フォルダを作成できません: ") + to;
    return false;
  }
  staging.setAutoRemove(false);
  return true;
}

bool ChooseDataFolder(const QString& executableFolder, QString& folder, QString* error) {
  if (!IsInstalled(executableFolder)) {
    folder = executableFolder;
    return true;
  }
  folder = UserDataFolder();
  // What the learner keeps is never overwritten: the installed data fill a new folder only.
  if (QFileInfo(folder).isDir()) return true;
  return CopyFolderWhole(InstalledDataOf(executableFolder), folder, error);
}

}  // namespace appdir
