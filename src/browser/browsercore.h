#pragma once
// The library browser's logic: the entries of a folder, the name tests and the
// mapping from a tree node to a folder path. No widgets here.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

// One entry of a folder scan.
struct TFileEntry {
  QString Name;          // the file system's bytes, held as fsname::FromNative makes them
  qint64 Size = 0;       // bytes; 0 for a folder (and when details were not asked for)
  QDateTime LastWrite;   // invalid when details were not asked for
};

using TEntryList = std::vector<TFileEntry>;

// Empties entries, then records every entry of folder in enumeration order: files and
// folders alike, except hidden ones (name beginning with ".", which includes the
// temporaries of an interrupted save) and "." and "..", and
// system entries (pipes, sockets, devices, and links to them). With
// withDetails the size and last-write time are recorded as well. A folder that cannot
// be enumerated (missing, not a folder, no access) leaves entries empty.
void ScanFolder(const QString& folder, TEntryList& entries, bool withDetails = true);

// True when the part of name from its last "." (ASCII letters lower-cased) is ".txt".
bool IsTextFileName(const QString& name);

// True when path names a folder; a failed query counts as not a folder.
bool IsShellFolder(const QString& path);

// True for the five captions that stand for the data folder itself.
bool IsDataFolderCaption(const QString& caption);

// The folder of a tree node, without a trailing separator. appDir ends with "/";
// nodePath holds the captions from the root (level 0) down to the node itself.
// A node whose caption passes IsDataFolderCaption maps to the data folder; any
// other node to appDir followed by the captions below the root joined with "/".
QString NodeToFolderPath(const QString& appDir, const QStringList& nodePath);

// How a window turns the selected node and an item caption into a file path.
enum class TItemPathRule {
  // NodeToFolderPath of the node, "/", the item caption (the main window).
  NodeFolder,
  // appDir + item caption at the root, else appDir + node caption + "/" + item
  // caption, without the data-folder-caption test (the editor and the merge window).
  DirectJoin,
};

// The path of an item shown for the node at nodePath (captions from the root down).
QString ItemPath(TItemPathRule rule, const QString& appDir, const QStringList& nodePath,
                 const QString& itemCaption);

// The last-write time as the file list shows it: local time in one short form,
// "2026/12/22 06:05", the same in every locale, that fits the date column's default width.
QString FileTimeText(const QDateTime& lastWrite);

// The caption of the root node.
inline QString RootCaption() { return QStringLiteral("Vanto"); }
