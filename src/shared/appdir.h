#pragma once
// The data folder: the folder of the executable. Every path the program derives
// from it comes from here, so that a test can point the program at a temporary folder.

#include <QString>

namespace appdir {

// Sets the data folder (the program entry passes the executable's folder; tests a temporary one).
void SetDataFolder(const QString& folder);

// The data folder with a trailing "/".
QString DataFolder();

// DataFolder() followed by name.
QString File(const QString& name);

inline QString SettingsFile() { return File(QStringLiteral("Vanto.dat")); }
inline QString BackupFile() { return File(QStringLiteral("Backup.bak")); }
inline QString HelpFile() { return File(QStringLiteral("Vanto.chm")); }

}  // namespace appdir
