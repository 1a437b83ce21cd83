// The area a repaint puts on the screen: every changed pixel inside it, as little else as possible.
#include "drill/changedarea.h"

#include <gtest/gtest.h>

#include <QColor>
#include <vector>

namespace {

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

struct TCase {
  const char* name;
  std::vector<QPoint> changed;  // device pixels set to black in the second picture
  qreal ratio;
  QRect expected;
};

class ChangedAreaTest : public testing::TestWithParam<TCase> {};

TEST_P(ChangedAreaTest, HoldsEveryChangedPixel) {
  const TCase& c = GetParam();
  const QImage before = Blank(40, 20);
  QImage after = before.copy();
  for (const QPoint& at : c.changed) after.setPixel(at, QColor(Qt::black).rgb());
  EXPECT_EQ(ChangedArea(before, after, c.ratio), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedAreaTest,
    testing::Values(TCase{"Alike", {}, 1.0, QRect()},
                    TCase{"TopLeftCorner", {{0, 0}}, 1.0, QRect(0, 0, 1, 1)},
                    TCase{"BottomRightCorner", {{39, 19}}, 1.0, QRect(39, 19, 1, 1)},
                    TCase{"TwoApart", {{3, 15}, {30, 2}}, 1.0, QRect(QPoint(3, 2), QPoint(30, 15))},
                    // The later row's change lies left of the first one's.
                    TCase{"LaterRowFurtherLeft", {{20, 1}, {5, 4}, {25, 6}}, 1.0, QRect(QPoint(5, 1), QPoint(25, 6))},
                    // At pixel ratio 2 device pixels 5..6 are logical pixel 2..3: the area rounds outward.
                    TCase{"RatioTwoRoundsOutward", {{5, 3}}, 2.0, QRect(QPoint(2, 1), QPoint(2, 1))},
                    TCase{"RatioTwoAcrossPixels", {{5, 3}, {6, 4}}, 2.0, QRect(QPoint(2, 1), QPoint(3, 2))}),
    [](const testing::TestParamInfo<TCase>& row) { return std::string(row.param.name); });

TEST(ChangedAreaTest, PicturesOfAnotherSizeDifferEverywhere) {
  EXPECT_EQ(ChangedArea(Blank(10, 10), Blank(40, 20), 1.0), QRect(0, 0, 40, 20));
  EXPECT_EQ(ChangedArea(QImage(), Blank(40, 20), 2.0), QRect(0, 0, 20, 10));
}

}  // namespace
