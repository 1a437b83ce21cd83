// The tool buttons' pictures: every one there at the sizes a tool bar shows, painted,
// and no two buttons alike.
#include "main/toolicons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "support/pictures.h"

TEST(ToolIconsTest, EveryPictureIsPaintedAtTheSizesAToolBarShows) {
  for (const int side : {kToolPictureSide, 24, 16}) {
    for (int i = 0; i < kToolPictureCount; ++i) {
      const QImage image = ToolIcon(static_cast<ToolPicture>(i)).pixmap(QSize(side, side)).toImage();
      ASSERT_EQ(image.size(), QSize(side, side)) << i << " at " << side;
      // A picture, not a speck and not a filled square.
      EXPECT_GT(PaintedPixels(image), side * side / 8) << i << " at " << side;
      EXPECT_LT(PaintedPixels(image), side * side) << i << " at " << side;
    }
  }
}

TEST(ToolIconsTest, NoTwoButtonsLookAlike) {
  std::vector<QImage> images;
  for (int i = 0; i < kToolPictureCount; ++i)
    images.push_back(ToolIcon(static_cast<ToolPicture>(i)).pixmap(QSize(kToolPictureSide, kToolPictureSide)).toImage());
  for (std::size_t a = 0; a < images.size(); ++a)
    for (std::size_t b = a + 1; b < images.size(); ++b) EXPECT_NE(images[a], images[b]) << a << " and " << b;
}
