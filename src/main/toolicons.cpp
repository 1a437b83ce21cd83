/*
 * Turns a ToolPicture value into an icon by using it as an index into a table of file names.
 */
#include "main/toolicons.h"

#include <array>

#include "shared/svgpicture.h"

namespace {

// The pictures' files (main/pictures), in the order of ToolPicture.
constexpr std::array<const char*, kToolPictureCount> kNames{
    "show-english", "show-japanese", "read-english", "read-japanese", "read-none", "read-before", "read-after",
    "exit", "help", "about", "back", "forward", "shuffle", "hint", "speak-japanese", "speak-english", "check",
    "check-merge", "options", "editor", "pause", "stop", "read-all", "read-from-caret", "word-at-caret", "history",
    "review"};

}  // namespace

QIcon ToolIcon(ToolPicture picture) {
  const auto index = static_cast<std::size_t>(picture);
  // A negative value becomes huge in the cast, so this one test catches both ends; value 0 reads
  // show-english.svg.
  if (index >= kNames.size()) return QIcon();
  return SvgIcon({QStringLiteral(":/pictures/main/%1.svg").arg(QLatin1String(kNames[index]))}, {kToolPictureSide});
}
