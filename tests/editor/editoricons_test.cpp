// The editor's pictures: painted at 16 pixels and at twice that, no two alike, and the
// folder buttons showing the library browser's folder.
#include "editor/editoricons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/shellicons/shellicons.h"
#include "support/pictures.h"

namespace {

constexpr int kEditorPictureCount = static_cast<int>(EditorPicture::Example) + 1;

QImage At(const QIcon& icon, int side) { return icon.pixmap(QSize(side, side)).toImage(); }

}  // namespace

TEST(EditorIconsTest, EveryPictureIsPaintedAndNoTwoAlike) {
  for (const int side : {16, 32}) {
    std::vector<QImage> images;
    for (int i = 0; i < kEditorPictureCount; ++i) {
      images.push_back(At(EditorIcon(static_cast<EditorPicture>(i)), side));
      ASSERT_EQ(images.back().size(), QSize(side, side)) << i << " at " << side;
      EXPECT_GT(PaintedPixels(images.back()), side * side / 8) << i << " at " << side;
    }
    for (std::size_t a = 0; a < images.size(); ++a)
      for (std::size_t b = a + 1; b < images.size(); ++b)
        EXPECT_NE(images[a], images[b]) << a << " and " << b << " at " << side;
  }
}

TEST(EditorIconsTest, TheFolderButtonsShowTheBrowsersFolder) {
  for (const int side : {16, 32}) {
    EXPECT_EQ(At(EditorIcon(EditorPicture::Open), side), At(DrawnFolderIcon(true), side)) << side;
    // A new folder is the closed folder with a plus in its upper corner; below that the two agree.
    const QImage added = At(EditorIcon(EditorPicture::NewFolder), side);
    const QImage folder = At(DrawnFolderIcon(false), side);
    EXPECT_NE(added, folder) << side;
    EXPECT_EQ(added.copy(0, side / 2, side, side / 2), folder.copy(0, side / 2, side, side / 2)) << side;
  }
}
