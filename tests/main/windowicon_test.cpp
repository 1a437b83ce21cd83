// The window icon: every size it is handed at, each a picture, the smallest one drawn
// for its size.
#include <gtest/gtest.h>

#include <QImage>

#include "main/windowicon.h"
#include "support/pictures.h"

TEST(WindowIconTest, EverySizeIsThereAndDrawn) {
  const QIcon icon = WindowIcon();
  ASSERT_EQ(icon.availableSizes().size(), static_cast<qsizetype>(kWindowIconSizes.size()));
  for (const int side : kWindowIconSizes) {
    EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
    const QImage image = icon.pixmap(QSize(side, side)).toImage();
    ASSERT_EQ(image.size(), QSize(side, side)) << side;
    // Drawn, not left transparent: the middle of the icon is opaque.
    EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
  }
}

TEST(WindowIconTest, SixteenPixelsAreDrawnOnThePixelGrid) {
  const QIcon icon = WindowIcon();
  // The drawing made for 16 pixels is a few solid colours; the large one scaled down
  // to 16 is mostly blends at its edges.
  EXPECT_GE(ShareOfFiveCommonestColours(icon.pixmap(QSize(16, 16)).toImage()), 0.9);
  EXPECT_LT(ShareOfFiveCommonestColours(icon.pixmap(QSize(24, 24)).toImage()), 0.9);
}
