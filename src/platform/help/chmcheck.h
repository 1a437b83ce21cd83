#pragma once
// A check of a compiled help file's structure before chmlib reads it: chmlib trusts
// the headers, the directory and the compression tables, and a damaged file can make
// it divide by zero, loop for ever or read past its buffers.

#include <QByteArray>
#include <QString>

// True when every header, directory chunk and entry, and the compression tables, are
// consistent and lie inside the file; otherwise false with the reason in *why.
bool CheckChmStructure(const QByteArray& file, QString* why = nullptr);
