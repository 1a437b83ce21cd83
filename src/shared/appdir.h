#pragma once
// The data folder. Portable, it is the folder of the executable; installed (the
// executable is in the "bin" folder of a prefix that holds share/vantolo), it is the
// learner's own folder, filled from a copy of the installed data on the first start
// and brought up to date when the installed data change. Every path the program
// derives from it comes from here, so that a test can point the program at a
// temporary folder.

#include <QString>

namespace appdir {

// Sets the data folder (the program entry passes the one it chose; tests a temporary one).
// created: this start has just made it, so nothing in it can have been lost.
void SetDataFolder(const QString& folder, bool created = false);

// True when the data folder was made by this start.
bool DataFolderIsNew();

// The data folder with a trailing "/".
QString DataFolder();

// DataFolder() followed by name.
QString File(const QString& name);

inline QString SettingsFile() { return File(QStringLiteral("Vanto.dat")); }
inline QString BackupFile() { return File(QStringLiteral("Backup.bak")); }
inline QString HelpFile() { return File(QStringLiteral("Vanto.chm")); }

// The installed data beside an executable in <prefix>/bin: <prefix>/share/vantolo.
QString InstalledDataOf(const QString& executableFolder);

// True when the program runs installed: it sits in the "bin" folder of a prefix whose
// share/vantolo exists. Whether the folder can be written does not count: a copy on
// a read-only disk is still portable.
bool IsInstalled(const QString& executableFolder);

// The learner's data folder of an installed program: $XDG_DATA_HOME/Vantolo, by
// default ~/.local/share/Vantolo.
QString UserDataFolder();

// Copies the folder from, with everything below it, to the folder to, which must
// not exist yet. The copy is made beside to and renamed into place, so to is either
// complete or missing. False with *error set when anything fails.
bool CopyFolderWhole(const QString& from, const QString& to, QString* error = nullptr);

// The record of the installed files in the learner's folder: hidden, so that no list
// of lessons shows it.
inline constexpr char kShippedRecordName[] = ".vantolo-shipped";

// Brings the learner's folder up to date with the installed data, as a packager treats
// configuration files. The record names each installed file with its checksum and
// the state of the installed data it was made from; while that state is the same,
// nothing is read. When it changed: a new file is added (unless its folder was
// installed before and the learner has removed it), a file the learner has not
// changed is replaced, and a file the learner changed or removed is left as it is.
// No file is ever deleted. Without a record (a folder made before records were kept)
// the files equal to the installed ones are taken as unchanged and missing ones are
// added. False with *error when a file could not be written; the next start tries again.
bool UpdateFromInstalled(const QString& installed, const QString& folder, QString* error = nullptr);

struct TChoiceNotes {
  bool Created = false;  // the learner's folder was made by this call
  QString UpdateError;   // bringing it up to date failed (the folder is still usable)
};

// The data folder for an executable in executableFolder: the folder itself when
// portable; installed, UserDataFolder(), created and filled from a copy of the
// installed data when it does not exist yet, else brought up to date by
// UpdateFromInstalled. False with *error set when the folder cannot be made; folder
// then still names it.
bool ChooseDataFolder(const QString& executableFolder, QString& folder, QString* error = nullptr,
                      TChoiceNotes* notes = nullptr);

}  // namespace appdir
