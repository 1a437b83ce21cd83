/*
 * Finds the folder the program keeps its data in and keeps a user's copy of the installed data up
 * to date. ChooseDataFolder picks the executable's folder, or for an installed program the user's
 * folder, which CopyFolderWhole creates on the first start. UpdateFromInstalled then compares the
 * installed, recorded and present checksums of each file to tell an update from the learner's own
 * change, and writes a new record. SetDataFolder holds the folder in use for DataFolder and File,
 * in static variables shared by the whole process.
 */
#include "shared/appdir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <vector>

#include "shared/atomicfile.h"

namespace appdir {
namespace {
// A static inside a function is built on first use, so it is ready even when called while other
// statics are being set up.
QString& Folder() {
  static QString folder;
  return folder;
}
bool& FolderIsNew() {
  static bool created = false;
  return created;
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
      // QFile::copy makes no folders, so they are created from their own entries; this also
      // carries over empty ones.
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

void SetDataFolder(const QString& folder, bool created) {
  QString f = QDir::fromNativeSeparators(QDir(folder).absolutePath());
  // The folder is kept with a trailing slash, which File relies on when it simply appends the
  // name.
  if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
  Folder() = f;
  FolderIsNew() = created;
}

bool DataFolderIsNew() { return FolderIsNew(); }

QString DataFolder() {
  // With no folder set yet, the executable's folder becomes the data folder from here on.
  if (Folder().isEmpty()) SetDataFolder(QCoreApplication::applicationDirPath());
  return Folder();
}

QString File(const QString& name) { return DataFolder() + name; }

QString InstalledDataOf(const QString& executableFolder) {
  // Worked out on the text of the path alone: /opt/x/bin gives /opt/x/share/vantolo.
  return QDir::cleanPath(executableFolder + QStringLiteral("/../share/vantolo"));
}

bool IsInstalled(const QString& executableFolder) {
  // Both signs are needed: a folder named bin without the data beside it counts as not installed,
  // and the program then uses its own folder.
  return QFileInfo(executableFolder).fileName() == QLatin1String("bin") &&
         QFileInfo(InstalledDataOf(executableFolder)).isDir();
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
  // Staged in the same parent folder so that the final rename stays on one file system. The target
  // thus appears complete or not at all, and an early return lets the temporary folder delete
  // itself.
  QTemporaryDir staging(parent + QStringLiteral("/.Vantolo-copy-XXXXXX"));
  if (!staging.isValid()) {
    if (error) *error = staging.errorString();
    return false;
  }
  // A missing source is no error: the result is then an empty folder.
  if (QFileInfo(from).isDir() && !CopyTree(from, staging.path(), error)) return false;
  QFile::setPermissions(staging.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (!QDir().rename(staging.path(), to)) {
    if (error) *error = QStringLiteral("フォルダを作成できません: ") + to;
    return false;
  }
  // The staged folder now lives under its final name, so there is nothing left to clean up at the
  // old path.
  staging.setAutoRemove(false);
  return true;
}

namespace {

struct TInstalledFile {
  QString Path;  // below the installed folder, "/"-joined
  qint64 Size = 0;
  qint64 Modified = 0;
};

std::vector<TInstalledFile> ListInstalled(const QString& installed) {
  std::vector<TInstalledFile> files;
  const QDir root(installed);
  QDirIterator it(installed, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    files.push_back({root.relativeFilePath(path), info.size(), info.lastModified().toMSecsSinceEpoch()});
  }
  // Directory listings come in no fixed order, and StateOf hashes the list in sequence; without
  // sorting, an unchanged installation could look changed.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
  return files;
}

// The state of the installed data: names, sizes and times, no contents, so that an
// unchanged installation costs one look at each file.
QByteArray StateOf(const std::vector<TInstalledFile>& files) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const TInstalledFile& f : files)
    hash.addData(QStringLiteral("%1\t%2\t%3\n").arg(f.Path).arg(f.Size).arg(f.Modified).toUtf8());
  return hash.result().toHex();
}

QByteArray Checksum(const QString& path) {
  QFile file(path);
  // Empty means that the file could not be read. This cannot be mistaken for a result, as even an
  // empty file has a checksum of 64 hex digits.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result().toHex();
}

struct TRecord {
  QByteArray State;
  std::map<QString, QByteArray> Files;  // path below the folder -> checksum as installed
};

// "vantolo-shipped 1", "state <hex>", then "<checksum> <path>" a line.
TRecord ReadRecord(const QString& path) {
  // A missing file or another first line gives an empty record. Its empty state matches no real
  // one, so a full update follows.
  TRecord record;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return record;
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.isEmpty() || lines[0] != "vantolo-shipped 1") return record;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.startsWith("state ")) {
      record.State = line.mid(6);
      continue;
    }
    // Split at the first space: the checksum has none, while the path may. The empty piece after
    // the last line break has no space and is skipped.
    const qsizetype space = line.indexOf(' ');
    if (space > 0) record.Files[QString::fromUtf8(line.mid(space + 1))] = line.left(space);
  }
  return record;
}

bool WriteRecord(const QString& path, const TRecord& record, QString* error) {
  QByteArray bytes = "vantolo-shipped 1\nstate " + record.State + "\n";
  for (const auto& [file, sum] : record.Files) bytes += sum + ' ' + file.toUtf8() + '\n';
  return atomicfile::Replace(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

// Copies one file by way of an atomic replacement, creating the folders above it. Unlike in the
// functions that take an optional error, the pointer is written without a test, so it must not be
// null.
bool CopyInto(const QString& from, const QString& to, QString* error) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    *error = from + QStringLiteral(": ") + source.errorString();
    return false;
  }
  const QByteArray bytes = source.readAll();
  if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
    *error = QStringLiteral("フォルダを作成できません: ") + QFileInfo(to).absolutePath();
    return false;
  }
  QString reason;
  if (!atomicfile::Replace(to, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &reason)) {
    *error = to + QStringLiteral(": ") + reason;
    return false;
  }
  QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::ReadOwner);
  return true;
}

// True when a folder above path was installed before (a recorded file lies in it) and
// is gone from the learner's folder: the learner removed or renamed it.
bool InRemovedFolder(const QString& path, const QString& folder, const TRecord& old) {
  // Tries each folder above the file from the outside in: for a/b/c.txt first "a/", then "a/b/".
  // The slash is kept so that "a/" does not match a recorded "ab/x.txt".
  for (qsizetype slash = path.indexOf(QLatin1Char('/')); slash > 0; slash = path.indexOf(QLatin1Char('/'), slash + 1)) {
    const QString above = path.left(slash + 1);
    if (QFileInfo(folder + QLatin1Char('/') + above).isDir()) continue;
    // The record is sorted by path, so paths with this prefix lie together and the first key not
    // below the prefix shows whether there are any.
    const auto next = old.Files.lower_bound(above);
    if (next != old.Files.end() && next->first.startsWith(above)) return true;
  }
  return false;
}

}  // namespace

// Brings the learner's folder up to the installed data without overwriting the learner's work. Say
// A was recorded and B is installed now: a present file with checksum A is replaced by B, while
// one with checksum C is kept. In both cases B is recorded, so at the next update C still differs
// from the record and is kept again.
bool UpdateFromInstalled(const QString& installed, const QString& folder, QString* error) {
  if (!QFileInfo(installed).isDir()) return true;
  const QString recordPath = folder + QLatin1Char('/') + QLatin1String(kShippedRecordName);
  const std::vector<TInstalledFile> files = ListInstalled(installed);
  const TRecord old = ReadRecord(recordPath);
  // Built afresh from the files installed now. A file that is no longer installed drops out of the
  // record, but the learner's copy of it stays.
  TRecord now;
  now.State = StateOf(files);
  // The usual case ends here, before any file's contents are read.
  if (now.State == old.State) return true;
  QStringList failures;
  for (const TInstalledFile& f : files) {
    const QString source = installed + QLatin1Char('/') + f.Path;
    const QString target = folder + QLatin1Char('/') + f.Path;
    const QByteArray shipped = Checksum(source);
    if (shipped.isEmpty()) {
      failures << source;
      continue;
    }
    const auto recorded = old.Files.find(f.Path);
    const QFileInfo there(target);
    if (there.exists() || there.isSymLink()) {
      if (!there.isFile()) continue;  // a folder or link of the learner's in its place
      const QByteArray current = Checksum(target);
      // Needs no earlier record, which is how the first record after a whole copy comes about:
      // each file equals its source and is just noted.
      if (current == shipped) {
        now.Files[f.Path] = shipped;
      } else if (recorded != old.Files.end()) {
        QString reason;
        // The copy is attempted when the present file is exactly what was recorded. A file that
        // cannot be read has an empty checksum, matches nothing recorded and is left alone.
        if (current == recorded->second && !CopyInto(source, target, &reason)) {
          failures << reason;
          now.Files[f.Path] = recorded->second;  // still as installed before: tried again
          continue;
        }
        // Replaced, or changed by the learner: either way the learner's copy is
        // measured against what is installed now.
        now.Files[f.Path] = shipped;
      }
      // Else a file of the learner's own that happens to have the name: never touched.
      continue;
    }
    // Missing: removed by the learner when it was installed before, or in a folder the
    // learner removed; else new, and added.
    if (recorded == old.Files.end() && !InRemovedFolder(f.Path, folder, old)) {
      QString reason;
      if (!CopyInto(source, target, &reason)) {
        failures << reason;
        continue;
      }
    }
    // Also reached for a file left missing on purpose. Recording it keeps the removal known, so
    // the next update does not bring it back.
    now.Files[f.Path] = shipped;
  }
  // A failure keeps the old state, so that the next start tries again.
  if (!failures.isEmpty()) now.State = old.State;
  QString reason;
  // Written after failures too: files that did succeed keep their new checksums, and the next run
  // has just the rest to do.
  if (!WriteRecord(recordPath, now, &reason)) failures << recordPath + QStringLiteral(": ") + reason;
  if (failures.isEmpty()) return true;
  if (error) *error = failures.join(QStringLiteral("\r\n"));
  return false;
}

// Returns false when the first copy cannot be made; folder already names the user's folder by
// then. A failed update is no reason to refuse, since the folder can still be used, so it is
// passed on through notes when the caller gave any.
bool ChooseDataFolder(const QString& executableFolder, QString& folder, QString* error, TChoiceNotes* notes) {
  if (!IsInstalled(executableFolder)) {
    folder = executableFolder;
    return true;
  }
  folder = UserDataFolder();
  const QString installed = InstalledDataOf(executableFolder);
  QString problem;
  // The folder's existence is the sign that the first copy was finished, which holds because
  // CopyFolderWhole gives it this name as its last step.
  if (QFileInfo(folder).isDir()) {
    if (!UpdateFromInstalled(installed, folder, &problem) && notes) notes->UpdateError = problem;
    return true;
  }
  if (!CopyFolderWhole(installed, folder, error)) return false;
  if (notes) notes->Created = true;
  // The record of the copy: every file equals the installed one.
  if (!UpdateFromInstalled(installed, folder, &problem) && notes) notes->UpdateError = problem;
  return true;
}

}  // namespace appdir
