// Icons drawn from SVG files: the drawing a size takes, the layers' order, what a file
// that cannot be read gives, and that a size is drawn once and kept.
#include "shared/svgpicture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary directory, removed with the fixture, so a name that was not
// written there is sure to be missing.
class SvgPictureTest : public ::testing::Test {
 protected:
  // A square of side units filled with colour; right_half paints the right half only.
  QString Write(const QString& name, int side, const char* colour, bool right_half = false) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // With side 16 and right_half set, the rectangle starts at 8 and is 8 wide; the left half
    // stays transparent, so a layer underneath shows through.
    const int x = right_half ? side / 2 : 0;
    f.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %1\">"
                           "<rect x=\"%2\" width=\"%3\" height=\"%1\" fill=\"%4\"/></svg>")
                .arg(side)
                .arg(x)
                .arg(side - x)
                .arg(QLatin1String(colour))
                .toUtf8());
    // f closes and flushes as it goes out of scope here, so the caller gets the path of a complete
    // file.
    return path;
  }

  static QColor Centre(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
  }

  QTemporaryDir dir_;
};

TEST_F(SvgPictureTest, ASizeTakesTheDrawingMadeForTheSmallestSideNotBelowIt) {
  const QIcon icon = SvgIcon({{16, {Write("small.svg", 16, "#ff0000")}}, {32, {Write("large.svg", 32, "#0000ff")}}});
  struct Row {
    const char* name;
    int side;
    QColor colour;
  };
  // Each drawing has its own colour, so the centre pixel tells which one was used. Side 24 is past
  // 16 and takes the 32 drawing scaled down; 64 has nothing large enough and falls back to the
  // largest.
  const Row rows[] = {
      {"below the small drawing", 12, Qt::red},  {"the small drawing's own size", 16, Qt::red},
      {"between the two", 24, Qt::blue},        {"the large drawing's own size", 32, Qt::blue},
      {"beyond them all", 64, Qt::blue},
  };
  for (const Row& row : rows) {
    const QPixmap pixmap = icon.pixmap(QSize(row.side, row.side));
    EXPECT_EQ(pixmap.size(), QSize(row.side, row.side)) << row.name;
    EXPECT_EQ(Centre(pixmap), row.colour) << row.name;
  }
  // Only the sides given with the drawings are listed, not 12, 24 or 64, though pixmaps of those
  // sizes were just handed out.
  EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32)}));
}

TEST_F(SvgPictureTest, LayersArePaintedInOrderOverEachOther) {
  const QImage image =
      RenderSvg({Write("under.svg", 16, "#ff0000"), Write("over.svg", 16, "#0000ff", true)}, QSize(16, 16));
  ASSERT_EQ(image.size(), QSize(16, 16));
  // The upper layer covers x from 8 on: at 3 the lower red is left, at 12 blue hides it.
  EXPECT_EQ(image.pixelColor(3, 8), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(12, 8), QColor(Qt::blue));
}

TEST_F(SvgPictureTest, AFileThatCannotBeReadGivesNoPicture) {
  const QString good = Write("good.svg", 16, "#ff0000");
  // One unreadable layer voids the whole picture; the readable one is not shown alone.
  EXPECT_TRUE(RenderSvg({good, dir_.filePath("missing.svg")}, QSize(16, 16)).isNull());
  EXPECT_TRUE(SvgIcon({dir_.filePath("missing.svg")}, {16}).pixmap(QSize(16, 16)).isNull());
  EXPECT_FALSE(RenderSvg({good}, QSize(16, 16)).isNull());
}

TEST_F(SvgPictureTest, ASizeIsDrawnOnceAndKept) {
  const QString path = Write("once.svg", 16, "#00ff00");
  const QIcon icon = SvgIcon({path}, {16});
  const QIcon copy = icon;  // copies share what was drawn
  // This first request must come before the file is removed, as it draws the picture that copy
  // gives back afterwards.
  ASSERT_EQ(Centre(icon.pixmap(QSize(16, 16))), QColor(Qt::green));
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(Centre(copy.pixmap(QSize(16, 16))), QColor(Qt::green));
  // A size not drawn before needs the file.
  EXPECT_TRUE(icon.pixmap(QSize(24, 24)).isNull());
}

TEST_F(SvgPictureTest, TheDisabledLookIsTheStylesAsForAnyIcon) {
  const QIcon icon = SvgIcon({Write("blue.svg", 16, "#0000ff")}, {16});
  const QPixmap normal = icon.pixmap(QSize(16, 16));
  QStyleOption option;
  option.palette = QApplication::palette();
  const QPixmap expected = QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
  const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage();
  EXPECT_NE(disabled, normal.toImage());
  // Images of different formats compare as unequal in Qt, so both are brought to one format before
  // their pixels are compared.
  EXPECT_EQ(disabled.convertToFormat(QImage::Format_ARGB32), expected.toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST(FolderSvgTest, TheClosedAndTheOpenFolderAreTwoPictures) {
  EXPECT_NE(FolderSvg(false), FolderSvg(true));
  for (const bool open : {false, true}) {
    const QImage image = RenderSvg({FolderSvg(open)}, QSize(16, 16));
    ASSERT_FALSE(image.isNull()) << open;
    EXPECT_EQ(image.pixelColor(8, 10).alpha(), 255) << open;  // the folder's body
  }
}

}  // namespace
