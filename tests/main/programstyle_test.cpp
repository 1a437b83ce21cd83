// The program's style: the main window's tool bars and pictures are made without
// opening an image-format plugin, and the tool bars' arrows look as the desktop
// style draws them. In a process of its own: no other test may have opened a plugin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QStyleFactory>
#include <QToolBar>

#include "main/programstyle.h"
#include "main/toolicons.h"
#include "main/windowicon.h"

namespace {

bool ImagePluginOpened() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return true;
  return maps.readAll().contains("/imageformats/");
}

}  // namespace

TEST(ProgramStyleTest, ToolBarsAndPicturesOpenNoImagePlugin) {
  QApplication::setStyle(new TProgramStyle);
  {
    QMainWindow window;
    auto* bar = new QToolBar(&window);
    window.addToolBar(bar);
    bar->addAction(ToolIcon(ToolPicture::Help), QStringLiteral("help"));
    QApplication::setWindowIcon(WindowIcon());
    window.show();
    QApplication::processEvents();
  }
  EXPECT_FALSE(ImagePluginOpened());
}

TEST(ProgramStyleTest, ArrowsAreTheDesktopStylesOwn) {
  TProgramStyle style;
  ASSERT_EQ(style.baseStyle()->name().toLower(), QStringLiteral("fusion"));
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
  for (const auto arrow : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon ours = style.standardIcon(arrow);
    const QIcon theirs = fusion->standardIcon(arrow);
    ASSERT_FALSE(ours.isNull()) << arrow;
    EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << arrow;
    for (const QSize& size : theirs.availableSizes())
      EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << arrow << " " << size.width();
  }
  // Every other picture is the base style's.
  EXPECT_EQ(style.standardIcon(QStyle::SP_DialogOkButton).availableSizes(),
            fusion->standardIcon(QStyle::SP_DialogOkButton).availableSizes());
}
