#include "platform/dialogs/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qttranslations {

QString DefaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QTranslator* InstallJapanese(QCoreApplication& app, const QString& folder) {
  auto* translator = new QTranslator(&app);
  // qtbase holds every string of the dialogs the program opens.
  if (!translator->load(QStringLiteral("qtbase_ja"), folder) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace qttranslations
