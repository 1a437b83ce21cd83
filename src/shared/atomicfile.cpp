#include "shared/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "shared/fsname.h"

namespace atomicfile {
namespace {
std::function<bool(const QString&)>& Hook() {
  static std::function<bool(const QString&)> hook;
  return hook;
}

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// As QSaveFile does it, for a path that Qt cannot name (bytes that are not UTF-8): a
// hidden temporary file beside the target, written, flushed and renamed over it.
bool ReplaceByBytes(const QString& path, std::string_view bytes, QString* error) {
  const QByteArray target = fsname::ToNative(path);
  const qsizetype slash = target.lastIndexOf('/');
  QByteArray temp = (slash >= 0 ? target.left(slash + 1) : QByteArray()) + ".vantolo-save-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = SystemError(errno);
    return false;
  }
  auto fail = [&](int code) {
    ::close(fd);
    ::unlink(temp.constData());
    if (error) *error = SystemError(code);
    return false;
  };
  // The new file keeps the old one's permissions; a new one gets the usual ones.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(target.constData(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (Hook() && !Hook()(path)) {
    ::close(fd);
    ::unlink(temp.constData());
    if (error) *error = QStringLiteral("interrupted before the rename");
    return false;
  }
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(temp.constData());
    if (error) *error = SystemError(code);
    return false;
  }
  if (::rename(temp.constData(), target.constData()) != 0) {
    const int code = errno;
    ::unlink(temp.constData());
    if (error) *error = SystemError(code);
    return false;
  }
  return true;
}
}  // namespace

void SetBeforeCommitHook(std::function<bool(const QString& path)> hook) { Hook() = std::move(hook); }

bool Replace(const QString& path, std::string_view bytes, QString* error) {
  if (fsname::HasRawBytes(path)) return ReplaceByBytes(path, bytes, error);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const qint64 size = static_cast<qint64>(bytes.size());
  if (size > 0 && file.write(bytes.data(), size) != size) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  if (Hook() && !Hook()(path)) {
    if (error) *error = QStringLiteral("interrupted before the rename");
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace atomicfile
