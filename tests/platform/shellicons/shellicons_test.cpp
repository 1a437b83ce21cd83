#include <gtest/gtest.h>

#include <QImage>

#include "platform/shellicons/shellicons.h"

TEST(ShellIcons, RootPictureIsAFilledGreenCircle) {
  const TImageList images = CreateBrowserImageList();
  ASSERT_EQ(images.Count(), 1);
  const QImage img = images.Icon(kRootPicture).pixmap(QSize(16, 16)).toImage();
  ASSERT_EQ(img.size(), QSize(16, 16));
  const QColor centre = img.pixelColor(8, 8);
  EXPECT_EQ(centre.alpha(), 255);
  EXPECT_GT(centre.green(), 2 * centre.red());
  EXPECT_GT(centre.green(), 2 * centre.blue());
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);    // outside the circle: transparent
  EXPECT_EQ(img.pixelColor(15, 15).alpha(), 0);
}

TEST(ShellIcons, AddShellIconsAppendsFourPictures) {
  TImageList images = CreateBrowserImageList();
  AddShellIcons(images);
  ASSERT_EQ(images.Count(), 5);
  for (int i = kFolderPicture; i <= kHelpFilePicture; ++i) {
    const QImage img = images.Icon(i).pixmap(QSize(16, 16)).toImage();
    ASSERT_FALSE(img.isNull()) << i;
    bool painted = false;
    for (int y = 0; y < img.height() && !painted; ++y)
      for (int x = 0; x < img.width() && !painted; ++x) painted = img.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(painted) << i;
  }
  EXPECT_TRUE(images.Icon(5).isNull());
  EXPECT_TRUE(images.Icon(-1).isNull());
}

TEST(ShellIcons, DrawnStandInsDiffer) {
  const QImage closed = DrawnFolderIcon(false).pixmap(QSize(16, 16)).toImage();
  const QImage open = DrawnFolderIcon(true).pixmap(QSize(16, 16)).toImage();
  const QImage text = DrawnTextFileIcon().pixmap(QSize(16, 16)).toImage();
  const QImage help = DrawnHelpFileIcon().pixmap(QSize(16, 16)).toImage();
  EXPECT_NE(closed, open);
  EXPECT_NE(closed, text);
  EXPECT_NE(text, help);
}
