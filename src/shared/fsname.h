#pragma once
// File and folder names are the file system's bytes. A name that is valid UTF-8 is
// held as its text; any other name (a Shift-JIS name copied from Windows) is held
// losslessly with each byte from 0x80 up as one of the code points U+DC80-U+DCFF,
// which valid UTF-8 never yields. Paths built from such names open the file they
// came from through ToNative; only their display decodes the bytes.

#include <QByteArray>
#include <QString>

namespace fsname {

// The name or path of file-system bytes, held losslessly.
QString FromNative(const QByteArray& bytes);
// The file-system bytes of a name or path made by FromNative (or of plain text).
QByteArray ToNative(const QString& path);
// True when the name or path holds bytes that are not UTF-8.
bool HasRawBytes(const QString& path);
// The name or path as the learner sees it: itself when it is UTF-8, else its bytes
// decoded as code page 932, else as UTF-8 with replacement characters.
QString Display(const QString& path);

}  // namespace fsname
