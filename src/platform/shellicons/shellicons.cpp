#include "platform/shellicons/shellicons.h"

#include "shared/svgpicture.h"

namespace {

QIcon ThemeIcon(std::initializer_list<const char*> names, const QIcon& fallback) {
  for (const char* name : names) {
    const QString n = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(n)) return QIcon::fromTheme(n);
  }
  return fallback;
}

// The browser shows its pictures at 16 pixels, and at 32 on a display of twice the density.
QIcon ShellPicture(const QString& svg) { return SvgIcon({svg}, {16, 32}); }

}  // namespace

QIcon RootPicture(QSize size) {
  return SvgIcon({QStringLiteral(":/pictures/shellicons/root.svg")}, {size.width()});
}

TImageList CreateBrowserImageList() {
  TImageList images;
  images.Add(RootPicture());
  return images;
}

QIcon DrawnFolderIcon(bool open) { return ShellPicture(FolderSvg(open)); }

QIcon DrawnTextFileIcon() { return ShellPicture(QStringLiteral(":/pictures/shellicons/text-file.svg")); }

QIcon DrawnHelpFileIcon() { return ShellPicture(QStringLiteral(":/pictures/shellicons/help-file.svg")); }

void AddShellIcons(TImageList& images) {
  images.Add(ThemeIcon({"folder"}, DrawnFolderIcon(false)));
  images.Add(ThemeIcon({"folder-open"}, DrawnFolderIcon(true)));
  images.Add(ThemeIcon({"text-plain", "text-x-generic"}, DrawnTextFileIcon()));
  images.Add(ThemeIcon({"help-contents", "help-browser", "text-html"}, DrawnHelpFileIcon()));
}
