// The window icon the build drew: every size it is shown at, each a picture.
#include <gtest/gtest.h>

#include <QImage>

#include "main/windowicon.h"

TEST(WindowIconTest, EverySizeIsThereAndDrawn) {
  const QIcon icon = WindowIcon();
  for (const int side : kWindowIconSizes) {
    const QImage image = icon.pixmap(QSize(side, side)).toImage();
    ASSERT_EQ(image.size(), QSize(side, side)) << side;
    // Drawn, not left transparent: the middle of the icon is opaque.
    EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
  }
}
