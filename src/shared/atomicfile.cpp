#include "shared/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shared/fsname.h"

namespace atomicfile {
namespace {

constexpr std::size_t kSuffixLength = sizeof kTemporarySuffix - 1;
constexpr std::size_t kRandomLength = 6;
// Leaves room for the dots, the random part and the suffix within a 255-byte name.
constexpr std::size_t kMaxNamePart = 200;

std::function<int(const QString&)>& Hook() {
  static std::function<int(const QString&)> hook;
  return hook;
}

std::function<int(const QString&)>& CreateHook() {
  static std::function<int(const QString&)> hook;
  return hook;
}

QString ErrorText(int number) { return QString::fromLocal8Bit(std::strerror(number)); }

// "." + the file name (cut so the temporary's name stays within the limit) + ".".
std::string TemporaryPrefix(std::string_view fileName) {
  std::string prefix = ".";
  prefix.append(fileName.substr(0, kMaxNamePart));
  prefix += '.';
  return prefix;
}

bool IsRandomChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool HasRandomPartAndSuffix(std::string_view name, std::size_t prefixLength) {
  if (name.size() != prefixLength + kRandomLength + kSuffixLength) return false;
  if (name.substr(prefixLength + kRandomLength) != kTemporarySuffix) return false;
  for (std::size_t i = prefixLength; i < prefixLength + kRandomLength; ++i)
    if (!IsRandomChar(name[i])) return false;
  return true;
}

// Removes the temporaries of fileName that an interrupted run left in the folder.
void RemoveStaleTemporaries(const std::string& folder, std::string_view fileName) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = TemporaryPrefix(fileName);
  while (const dirent* d = readdir(dir)) {
    const std::string_view name(d->d_name);
    if (name.substr(0, prefix.size()) != prefix || !HasRandomPartAndSuffix(name, prefix.size())) continue;
    struct stat st {};
    if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      unlinkat(dirfd(dir), d->d_name, 0);
  }
  closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes, int& number) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      number = errno;
      return false;
    }
    if (n == 0) {
      number = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The mode a replaced file keeps, or a new file gets from the process's mask.
mode_t ModeFor(const std::string& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool IsTemporaryName(std::string_view fileName) {
  // "." + at least one byte of the name + "." + random part + suffix.
  if (fileName.size() < 3 + kRandomLength + kSuffixLength || fileName[0] != '.') return false;
  const std::size_t prefixLength = fileName.size() - kRandomLength - kSuffixLength;
  return fileName[prefixLength - 1] == '.' && HasRandomPartAndSuffix(fileName, prefixLength);
}

bool IsTemporaryName(const QString& fileName) {
  const QByteArray native = fsname::ToNative(fileName);
  return IsTemporaryName(std::string_view(native.constData(), static_cast<std::size_t>(native.size())));
}

void SetBeforeRenameHook(std::function<int(const QString& path)> hook) { Hook() = std::move(hook); }
void SetCreateTemporaryHook(std::function<int(const QString& path)> hook) { CreateHook() = std::move(hook); }

namespace {

// The atomic replace; *temporaryRefused tells a failure to create the temporary.
bool ReplaceAtomically(const QString& path, std::string_view bytes, QString* error, int* temporaryRefused) {
  auto fail = [error](int number) {
    if (error) *error = ErrorText(number);
    return false;
  };
  if (path.isEmpty()) return fail(ENOENT);
  // A link is kept: its target is the file replaced.
  QFileInfo info(path);
  if (info.isSymLink() && info.exists()) info = QFileInfo(info.canonicalFilePath());
  const std::string target = fsname::ToNative(info.absoluteFilePath()).toStdString();
  const std::string folder = fsname::ToNative(info.absolutePath()).toStdString();
  const std::string fileName = fsname::ToNative(info.fileName()).toStdString();
  if (fileName.empty()) return fail(EISDIR);

  RemoveStaleTemporaries(folder, fileName);
  std::string temporary = folder + "/" + TemporaryPrefix(fileName) + std::string(kRandomLength, 'X') + kTemporarySuffix;
  const int refused = CreateHook() ? CreateHook()(path) : 0;
  const int fd = refused ? -1 : mkostemps(temporary.data(), static_cast<int>(kSuffixLength), O_CLOEXEC);
  if (fd < 0) {
    const int number = refused ? refused : errno;
    if (temporaryRefused) *temporaryRefused = number;
    return fail(number);
  }

  int number = 0;
  bool ok = true;
  if (fchmod(fd, ModeFor(target)) != 0) {
    number = errno;
    ok = false;
  }
  ok = ok && WriteAll(fd, bytes, number);
  // The data reaches the disk before the name does, so a power cut cannot leave
  // the new name on an empty file.
  if (ok && fsync(fd) != 0) {
    number = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    number = errno;
    ok = false;
  }
  if (ok && Hook()) {
    number = Hook()(path);
    ok = number == 0;
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    number = errno;
    ok = false;
  }
  if (!ok) {
    unlink(temporary.c_str());
    return fail(number);
  }
  // Make the rename itself durable. The new file is in place whatever this
  // reports, so a failure here (some file systems cannot sync a folder) is not a
  // failed write.
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

// Writes the bytes over the file's own, then cuts it to their length and syncs it.
bool Rewrite(const QString& path, std::string_view bytes, QString* error) {
  const std::string target = fsname::ToNative(QFileInfo(path).absoluteFilePath()).toStdString();
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  int number = 0;
  bool ok = fd >= 0;
  if (!ok) number = errno;
  ok = ok && WriteAll(fd, bytes, number);
  if (ok && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    number = errno;
    ok = false;
  }
  if (ok && fsync(fd) != 0) {
    number = errno;
    ok = false;
  }
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    number = errno;
    ok = false;
  }
  if (!ok && error) *error = ErrorText(number);
  return ok;
}

}  // namespace

bool Replace(const QString& path, std::string_view bytes, QString* error) {
  return ReplaceAtomically(path, bytes, error, nullptr);
}

bool ReplaceOrRewrite(const QString& path, std::string_view bytes, QString* error, bool* inPlace) {
  if (inPlace) *inPlace = false;
  int refused = 0;
  if (ReplaceAtomically(path, bytes, error, &refused)) return true;
  if (refused != EACCES && refused != EPERM) return false;
  // The folder refuses a temporary; the file may still be writable.
  const QString atomicError = error ? *error : QString();
  if (!Rewrite(path, bytes, error)) {
    // Both ways failed: the first reason is the one that matters.
    if (error) *error = atomicError;
    return false;
  }
  if (inPlace) *inPlace = true;
  return true;
}

}  // namespace atomicfile
