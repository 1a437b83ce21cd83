/*
 * Lists folders through POSIX calls and turns positions in a folder tree into paths. Names pass
 * through fsname on the way to the system and back. The path functions join captions with slashes
 * and rely on appDir ending in one. No state is kept between calls, and a folder that cannot be
 * read gives an empty list or false, not an error.
 */
#include "browser/browsercore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "shared/fsname.h"

// Entries come in the order readdir gives them, unsorted. Without details, Size and LastWrite are
// not filled in.
void ScanFolder(const QString& folder, TEntryList& entries, bool withDetails) {
  entries.clear();
  if (folder.isEmpty()) return;
  const QByteArray native = fsname::ToNative(folder);
  DIR* dir = opendir(native.constData());
  if (!dir) return;
  // This descriptor belongs to `dir` and closedir() closes it, so it must not be closed
  // separately.
  const int dirFd = dirfd(dir);
  while (const dirent* d = readdir(dir)) {
    // Hidden entries (and "." and "..") begin with a dot.
    if (d->d_name[0] == '.' || d->d_name[0] == '\0') continue;
    // Pipes, sockets and devices are system entries: opening a pipe would wait for a
    // writer for ever. A link counts as what it points to.
    const bool plain = d->d_type == DT_REG || d->d_type == DT_DIR;
    struct stat st {};
    bool target = false;
    // Links need this call, and so do file systems that report no entry type. If it fails,
    // `target` stays false and the entry is still listed.
    if (!plain || withDetails) {
      target = fstatat(dirFd, d->d_name, &st, 0) == 0;
      if (target && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    }
    TFileEntry entry;
    entry.Name = fsname::FromNative(QByteArray(d->d_name));
    if (withDetails) {
      // A broken link is an empty file of its own time.
      if (!target && fstatat(dirFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // Neither call could read the entry, for instance because it was deleted meanwhile, so
        // only its name is kept.
        entries.push_back(std::move(entry));
        continue;
      }
      // For a broken link `st` describes the link itself, whose size is not that of any file.
      entry.Size = !target || S_ISDIR(st.st_mode) ? 0 : static_cast<qint64>(st.st_size);
      const qint64 ms = static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
      entry.LastWrite = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    entries.push_back(std::move(entry));
  }
  closedir(dir);
}

bool IsTextFileName(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // The last dot must begin exactly four characters: "a.TXT" passes (5 - 1), "a.text" and
  // "a.txt.bak" do not.
  if (dot < 0 || name.size() - dot != 4) return false;
  static constexpr char16_t kExt[] = u".txt";
  for (qsizetype i = 0; i < 4; ++i) {
    char16_t c = name[dot + i].unicode();
    // Folds ASCII letters only, so the result does not depend on the locale.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kExt[i]) return false;
  }
  return true;
}

bool IsShellFolder(const QString& path) {
  struct stat st {};
  return !path.isEmpty() && ::stat(fsname::ToNative(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsDataFolderCaption(const QString& caption) {
  static const QString kCaptions[] = {
      QStringLiteral("Vanto"), QStringLiteral("ヘルプ"), QStringLiteral("エディタ"),
      QStringLiteral("設定オプション"), QStringLiteral("バージョン情報")};
  for (const QString& c : kCaptions)
    if (caption == c) return true;
  return false;
}

namespace {
QString WithoutTrailingSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder.left(folder.size() - 1) : folder;
}
}  // namespace

QString NodeToFolderPath(const QString& appDir, const QStringList& nodePath) {
  // Only the last caption is tested, at whatever depth it stands.
  if (nodePath.isEmpty() || IsDataFolderCaption(nodePath.last())) return WithoutTrailingSeparator(appDir);
  QString path = appDir;
  // Index 0 is the root, which appDir already covers. With "/d/" and Root, a, b the result is
  // "/d/a/b".
  for (qsizetype i = 1; i < nodePath.size(); ++i) {
    if (i > 1) path += QLatin1Char('/');
    path += nodePath[i];
  }
  return WithoutTrailingSeparator(path);
}

QString ItemPath(TItemPathRule rule, const QString& appDir, const QStringList& nodePath,
                 const QString& itemCaption) {
  if (rule == TItemPathRule::NodeFolder)
    return NodeToFolderPath(appDir, nodePath) + QLatin1Char('/') + itemCaption;
  if (nodePath.size() <= 1) return appDir + itemCaption;
  // Only the last caption is used: Root, a, b with "c.txt" gives "/d/b/c.txt", where the
  // NodeFolder rule gives "/d/a/b/c.txt".
  return appDir + nodePath.last() + QLatin1Char('/') + itemCaption;
}

QString FileTimeText(const QDateTime& lastWrite) {
  // Entries scanned without details have no valid time and show as empty text.
  if (!lastWrite.isValid()) return QString();
  return lastWrite.toLocalTime().toString(QStringLiteral("yyyy/MM/dd hh:mm"));
}
