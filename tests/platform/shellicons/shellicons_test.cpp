/*
 * Checks the small pictures of the browser's image list by rendering them at 16 by 16 and looking
 * at their pixels. The list starts with the root picture alone, and AddShellIcons appends the
 * folder, open folder, text file and help file pictures, which are then fetched by index. Each
 * appended picture comes from the desktop icon theme if the theme has it and is otherwise drawn by
 * the program. The theme is process-wide state in QIcon, so the test that swaps it saves the old
 * settings and puts them back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/shellicons/shellicons.h"

TEST(ShellIcons, RootPictureIsAFilledGreenCircle) {
  const TImageList images = CreateBrowserImageList();
  ASSERT_EQ(images.Count(), 1);
  const QImage img = images.Icon(kRootPicture).pixmap(QSize(16, 16)).toImage();
  ASSERT_EQ(img.size(), QSize(16, 16));
  const QColor centre = img.pixelColor(8, 8);
  EXPECT_EQ(centre.alpha(), 255);
  // Ratios instead of an exact colour leave the shade free: red and blue must each stay below half
  // of green.
  EXPECT_GT(centre.green(), 2 * centre.red());
  EXPECT_GT(centre.green(), 2 * centre.blue());
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);    // outside the circle: transparent
  EXPECT_EQ(img.pixelColor(15, 15).alpha(), 0);
}

TEST(ShellIcons, AddShellIconsAppendsFourPictures) {
  TImageList images = CreateBrowserImageList();
  AddShellIcons(images);
  ASSERT_EQ(images.Count(), 5);
  // The loop relies on the picture constants being consecutive, from the folder to the help file.
  for (int i = kFolderPicture; i <= kHelpFilePicture; ++i) {
    const QImage img = images.Icon(i).pixmap(QSize(16, 16)).toImage();
    ASSERT_FALSE(img.isNull()) << i;
    bool painted = false;
    // Both loops stop at the first pixel that is not fully transparent. A picture can be non-null
    // and still be blank, which the null check alone would miss.
    for (int y = 0; y < img.height() && !painted; ++y)
      for (int x = 0; x < img.width() && !painted; ++x) painted = img.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(painted) << i;
  }
  // An index past the end or below zero gives a null icon.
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

namespace {

// A theme of its own in a temporary folder: index.theme and the PNG pictures named.
void MakeTheme(const QString& root, const QStringList& names, QColor colour) {
  ASSERT_TRUE(QDir().mkpath(root + "/fixture/16x16/places"));
  QFile index(root + "/fixture/index.theme");
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.write("[Icon Theme]\nName=fixture\nDirectories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n");
  index.close();
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(colour);
  for (const QString& name : names) ASSERT_TRUE(picture.save(root + "/fixture/16x16/places/" + name + ".png"));
}

// Each picture is the theme's where the theme has it, else the program's own, whenever
// it is first drawn.
TEST(ShellIcons, TheThemesPictureWhereItHasOneElseTheProgramsOwn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QColor themed(10, 200, 250);
  // The theme is given no open folder and no help file picture, so those two rows have to fall
  // back to the drawn ones.
  MakeTheme(dir.path(), {"folder", "text-x-generic"}, themed);
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString themeName = QIcon::themeName();
  QIcon::setThemeSearchPaths({dir.path()});
  QIcon::setThemeName("fixture");
  TImageList images = CreateBrowserImageList();
  AddShellIcons(images);
  struct TRow {
    const char* name;
    int index;
    QIcon standIn;  // null: the theme's picture
  };
  const TRow rows[] = {
      {"folder from the theme", kFolderPicture, QIcon()},
      {"open folder drawn", kOpenFolderPicture, DrawnFolderIcon(true)},
      {"text file from the theme by its second name", kTextFilePicture, QIcon()},
      {"help file drawn", kHelpFilePicture, DrawnHelpFileIcon()},
  };
  for (const TRow& row : rows) {
    // Images of different formats never compare equal, so both sides are brought to ARGB32.
    const QImage shown = images.Icon(row.index).pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(16, 16)) << row.name;
    if (row.standIn.isNull()) {
      // The theme's pictures are filled with one colour, so a single pixel tells them from a drawn
      // one.
      EXPECT_EQ(shown.pixelColor(8, 8), themed) << row.name;
    } else {
      EXPECT_EQ(shown, row.standIn.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32)) << row.name;
    }
  }
  QIcon::setThemeName(themeName);
  QIcon::setThemeSearchPaths(searchPaths);
}

}  // namespace
