// The about box's pictures: the size asked for, and painted.
#include "help/versionpictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/pictures.h"

TEST(VersionPicturesTest, ThePicturesHaveTheirSizeAndArePainted) {
  struct Row {
    const char* name;
    QImage image;
    QSize size;
  };
  const Row rows[] = {
      {"program icon", ProgramIconPicture(64).toImage(), QSize(64, 64)},
      {"program icon, small", ProgramIconPicture(32).toImage(), QSize(32, 32)},
      {"title", TitlePicture(220, 36).toImage(), QSize(220, 36)},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(row.image.size(), row.size) << row.name;
    EXPECT_GT(PaintedPixels(row.image), row.size.width() * row.size.height() / 4) << row.name;
  }
  // The tile is opaque in the middle, its rounded corners are not.
  const QImage icon = ProgramIconPicture(64).toImage();
  EXPECT_EQ(icon.pixelColor(32, 32).alpha(), 255);
  EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
}
