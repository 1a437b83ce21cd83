#pragma once
// Qt's own strings in Japanese: the standard buttons of the message boxes, the file
// dialogs, the input box. The program's own texts are Japanese whatever the locale,
// so Qt's are made Japanese whatever the locale too: a learner never sees "Cancel"
// beside a Japanese question.

#include <QString>

class QCoreApplication;
class QTranslator;

namespace qttranslations {

// The folder Qt's translations are installed in (qt6-translations-l10n).
QString DefaultFolder();

// Loads qtbase_ja.qm from the folder into the application, which owns it. Returns
// the translator, or nullptr when the file is missing or unreadable (Qt's English
// strings stay).
QTranslator* InstallJapanese(QCoreApplication& app, const QString& folder = DefaultFolder());

}  // namespace qttranslations
