#include "main/programstyle.h"

#include <QGuiApplication>
#include <QStyleOption>

#include "main/resourcepng.h"

namespace {

// The pictures Qt's common style gives the arrows, in the sizes it carries.
QIcon ArrowIcon(const char* name, std::initializer_list<int> sides) {
  QStringList paths;
  for (const int side : sides)
    paths << QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(QLatin1String(name)).arg(side);
  return ReadResourcePngIcon(paths);
}

}  // namespace

QIcon TProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  // Only the styles known to draw the arrows from these pictures; any other keeps its own.
  const QString base = baseStyle()->name();
  if (base.compare(u"fusion", Qt::CaseInsensitive) == 0 || base.compare(u"windows", Qt::CaseInsensitive) == 0) {
    const bool rightToLeft = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    std::optional<QIcon>* arrow = nullptr;
    if (icon == SP_ToolBarHorizontalExtensionButton) {
      arrow = &arrows_[rightToLeft ? 1 : 0];
      if (!*arrow) *arrow = ArrowIcon(rightToLeft ? "toolbar-ext-h-rtl" : "toolbar-ext-h", {8, 16, 32});
    } else if (icon == SP_ToolBarVerticalExtensionButton) {
      arrow = &arrows_[2];
      if (!*arrow) *arrow = ArrowIcon("toolbar-ext-v", {5, 10, 20});
    }
    if (arrow && !(*arrow)->isNull()) return **arrow;
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}
