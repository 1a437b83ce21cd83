#include "shared/atomicfile.h"

#include <QSaveFile>

namespace atomicfile {
namespace {
std::function<bool(const QString&)>& Hook() {
  static std::function<bool(const QString&)> hook;
  return hook;
}
}  // namespace

void SetBeforeCommitHook(std::function<bool(const QString& path)> hook) { Hook() = std::move(hook); }

bool Replace(const QString& path, std::string_view bytes, QString* error) {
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
