#pragma once
// The data folder. Portable, it is the folder of the executable; installed (the
// executable's folder cannot be written, or it is the "bin" folder of a prefix that
// holds share/vantolo), it is the user's own folder, filled from a copy of the installed data
// on the first start. Every path the program derives from it comes from here, so
// that a test can point the program at a temporary folder.

#include <QString>

namespace appdir {

// Sets the data folder (the program entry passes the one it chose; tests a temporary one).
void SetDataFolder(const QString& folder);

// The data folder with a trailing "/".
QString DataFolder();

// DataFolder() followed by name.
QString File(const QString& name);

inline QString SettingsFile() { return File(QStringLiteral("Vanto.dat")); }
inline QString BackupFile() { return File(QStringLiteral("Backup.bak")); }
inline QString HelpFile() { return File(QStringLiteral("Vanto.chm")); }

// The installed data beside an executable in <prefix>/bin: <prefix>/share/vantolo.
QString InstalledDataOf(const QString& executableFolder);

// True when the program runs installed: its folder cannot be written, or it sits in
// the "bin" folder of a prefix whose share/vantolo exists.
bool IsInstalled(const QString& executableFolder);

// The learner's data folder of an installed program: $XDG_DATA_HOME/Vantolo, by
// default ~/.local/share/Vantolo.
QString UserDataFolder();

// Copies the folder from, with everything below it, to the folder to, which must
// not exist yet. The copy is made beside to and renamed into place, so to is either
// complete or missing. False with *error set when anything fails.
bool CopyFolderWhole(const QString& from, const QString& to, QString* error = nullptr);

// The data folder for an executable in executableFolder: the folder itself when
// portable; installed, UserDataFolder(), created and filled from a copy of the installed data
// when it does not exist yet, never touched when it does. False with *error set
// when the folder cannot be made; folder then still names it.
bool ChooseDataFolder(const QString& executableFolder, QString& folder, QString* error = nullptr);

}  // namespace appdir
