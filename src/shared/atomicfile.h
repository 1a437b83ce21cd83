#pragma once
// Replacing a user's file: a temporary file in the same folder, flushed, then
// renamed over the old one, so that the old file or the new one survives whole.

#include <QString>
#include <functional>
#include <string_view>

namespace atomicfile {

// Writes bytes to path atomically. On failure returns false, leaves any old file
// as it was and puts the reason into *error (when given).
bool Replace(const QString& path, std::string_view bytes, QString* error = nullptr);

// Test seam: when set, called just before the rename; returning false makes the
// write fail at that point, as a crash or a full disk would.
void SetBeforeCommitHook(std::function<bool(const QString& path)> hook);

}  // namespace atomicfile
