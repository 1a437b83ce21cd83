#pragma once
// What every fuzz target shares: a Qt core application (code-page conversion and
// file access need none, but Qt warns without one), a data folder in a temporary
// folder for the targets that go through files, and a check that aborts with a
// message, so that libFuzzer keeps the input that broke a property.

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/appdir.h"

namespace fuzzsupport {

inline void Init() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

// A data folder of its own for the whole run.
inline const QTemporaryDir& DataFolder() {
  static QTemporaryDir dir;
  static const bool set = (appdir::SetDataFolder(dir.path()), true);
  (void)set;
  return dir;
}

inline QString WriteFile(const QString& name, std::string_view bytes) {
  const QString path = DataFolder().path() + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return path;
}

inline std::string ReadFile(const QString& name) {
  QFile file(DataFolder().path() + QLatin1Char('/') + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = file.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzzsupport

#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) ::fuzzsupport::Fail(#condition, __FILE__, __LINE__); \
  } while (false)
