/*
 * Searches a list of folders for the statistics module, binds its maker function and calls it for
 * each window asked for. The binding is kept, so later calls skip the search; after a failed
 * search the next call tries again.
 */
#include "main/statisticsmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/libs/dynamiclibrary.h"

TStatisticsModule::TStatisticsModule(QStringList folders) : folders_(std::move(folders)) {}

QStringList TStatisticsModule::DefaultFolders() {
  const QString executable = QCoreApplication::applicationDirPath();
  return {executable, QDir::cleanPath(executable + QStringLiteral("/" VANTOLO_MODULE_DIR))};
}

IStatisticsWindow* TStatisticsModule::Make(TStatisticsServices services, QWidget* parent, QString* error) {
  if (!make_) {
    QString reasons;
    for (const QString& folder : folders_) {
      const QString path = QDir(folder).filePath(QLatin1String(kStatisticsModuleFile));
      if (!QFileInfo::exists(path)) continue;
      std::string reason;
      void* module = platformlibs::OpenLibrary(QFile::encodeName(path).toStdString(), &reason);
      if (module && platformlibs::BindFunction(module, kMakeStatisticsWindowSymbol, make_, &reason)) break;
      // Opened but without the symbol: closed before the next folder is tried. A module that binds
      // stays open, as make_ points into it.
      if (module) platformlibs::CloseLibrary(module);
      reasons += QString::fromLocal8Bit(reason.c_str()) + QStringLiteral("\r\n");
    }
    if (!make_) {
      // Empty reasons mean that no folder held the file.
      if (error)
        *error = reasons.isEmpty() ? QLatin1String(kStatisticsModuleFile) + QStringLiteral(" が見つかりません。") : reasons;
      return nullptr;
    }
  }
  return make_(&services, parent);
}
