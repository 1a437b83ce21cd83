#pragma once
// Replacing a user's file: the bytes go to a temporary file in the same folder,
// which is synced to the disk and then renamed over the old one; the folder is
// synced after the rename. A crash, a kill or a power cut leaves the old file or
// the new one whole, and a write that fails anywhere leaves the old file as it was.

#include <QString>
#include <functional>
#include <string_view>

namespace atomicfile {

// Writes bytes to path atomically. On failure returns false, leaves any old file
// as it was, removes the temporary and puts the system's reason (the text of the
// error number) into *error when given. Temporaries of earlier runs for the same
// file that were left behind by a crash are removed first.
bool Replace(const QString& path, std::string_view bytes, QString* error = nullptr);

// Replace, and when the folder refuses a temporary file (no right to create one there)
// while the file itself may be written, the file is rewritten in place instead: not
// atomic, so the caller keeps a whole copy elsewhere first. *inPlace tells which way
// was taken.
bool ReplaceOrRewrite(const QString& path, std::string_view bytes, QString* error = nullptr, bool* inPlace = nullptr);

// The name of a temporary for fileName: "." + fileName + "." + 6 characters +
// kTemporarySuffix. Hidden, and never a name a learner's lesson could have.
inline constexpr char kTemporarySuffix[] = ".vantolo-part";

// True when fileName (a name without folder) is one of this program's temporaries.
bool IsTemporaryName(const QString& fileName);
bool IsTemporaryName(std::string_view fileName);

// Test seam: when set, called after the data is synced and just before the rename;
// a non-zero result is an error number that makes the write fail at that point, as
// a crash or a full disk would.
void SetBeforeRenameHook(std::function<int(const QString& path)> hook);
// Test seam: when set, a non-zero result is the error number creating the temporary fails with.
void SetCreateTemporaryHook(std::function<int(const QString& path)> hook);

}  // namespace atomicfile
