/*
 * Checks how a stored window place is turned into one that fits the present screens. A table fixes
 * the rules one by one: the size is cut to the screen and raised to the minimum, and the position
 * moves just far enough, or to the centre of the primary screen when nothing overlaps. A random
 * run then asks that the framed window lies wholly on one screen. The result pairs the frame's
 * top-left corner with the size of the window without its frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>

#include "shared/windowplace.h"

// Readable rectangles in failure reports.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

using windowplace::FitToScreens;
using windowplace::TStoredPlace;

namespace {

// A 1280 x 800 screen with a 30-pixel panel at its top, and a second one to its right.
const QRect kPrimary(0, 30, 1280, 770);
const QRect kRight(1280, 0, 1920, 1080);
// The minimum beats the screen: on one of 400 x 300 the window is still 515 x 330, put at the top
// left corner.
const QSize kMinimum(515, 330);

TEST(WindowPlace, FitsStoredPlacesOntoTheScreens) {
  struct Case {
    const char* name;
    TStoredPlace stored;
    std::vector<QRect> screens;
    QRect expected;
    QMargins decoration{};
  };
  // A title bar of 20 pixels and borders of 1.
  const QMargins frame(1, 20, 1, 1);
  // The centred place comes from (1280 - 520) / 2 = 380 and 30 + (770 - 336) / 2 = 247. With the
  // frame, the largest size is 1280 - 2 by 770 - 21, so 1278 x 749, and the lowest top is 800 -
  // 357 = 443, 357 being 336 plus 21 of frame. The window across both screens has 180 columns on
  // the left one and 620 on the right.
  const Case cases[] = {
      {"a place that fits stays", {100, 200, 520, 336}, {kPrimary}, QRect(100, 200, 520, 336)},
      {"partly off the right edge moves left just enough", {1000, 200, 520, 336}, {kPrimary}, QRect(760, 200, 520, 336)},
      {"above the panel comes below it", {100, -40, 520, 336}, {kPrimary}, QRect(100, 30, 520, 336)},
      {"off every screen is centred on the primary", {-50000, 90000, 520, 336}, {kPrimary, kRight},
       QRect(380, 247, 520, 336)},
      {"larger than the screen is cut to it", {10, 40, 9000, 7000}, {kPrimary}, QRect(0, 30, 1280, 770)},
      {"no size gets the minimum", {100, 200, 0, 0}, {kPrimary}, QRect(100, 200, 515, 330)},
      {"a negative size gets the minimum", {100, 200, -7, -99999}, {kPrimary}, QRect(100, 200, 515, 330)},
      {"the largest figures neither overflow nor leave the screen", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {kPrimary},
       QRect(0, 30, 1280, 770)},
      {"the smallest figures too", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {kPrimary}, QRect(382, 250, 515, 330)},
      {"on the second screen it stays there", {2000, 100, 800, 600}, {kPrimary, kRight}, QRect(2000, 100, 800, 600)},
      {"across two screens it goes onto the one holding most of it", {1100, 100, 800, 600}, {kPrimary, kRight},
       QRect(1280, 100, 800, 600)},
      {"a minimum larger than the screen keeps the title bar on it", {300, 300, 520, 336}, {QRect(0, 0, 400, 300)},
       QRect(0, 0, 515, 330)},
      {"without screens the stored figures", {5, 6, 7, 8}, {}, QRect(5, 6, 7, 8)},
      {"the frame fits, not only the window", {100, 200, 9000, 9000}, {kPrimary}, QRect(0, 30, 1278, 749), frame},
      {"the frame's bottom border stays on the screen", {100, 600, 520, 336}, {kPrimary}, QRect(100, 443, 520, 336),
       frame},
      {"a frame off every screen is centred whole", {-9999, 0, 520, 336}, {kPrimary}, QRect(379, 236, 520, 336), frame},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitToScreens(c.stored, c.screens, kMinimum, c.decoration), c.expected) << c.name;
}

TEST(WindowPlace, AnyStoredFiguresGiveAWindowWhollyOnAScreen) {
  // The seed is fixed, so a failing draw comes again in the next run.
  std::mt19937 random(504);
  std::uniform_int_distribution<std::int32_t> any(INT_MIN, INT_MAX);
  std::uniform_int_distribution<std::int32_t> near(-3000, 4000);
  const std::vector<QRect> screens{kPrimary, kRight};
  for (int i = 0; i < 20000; ++i) {
    // Half of the draws near the screens, where the overlap rules matter.
    const bool close = (i & 1) != 0;
    const TStoredPlace stored{close ? near(random) : any(random), close ? near(random) : any(random),
                              close ? near(random) : any(random), close ? near(random) : any(random)};
    const QMargins frame(2, 30, 2, 2);
    const QRect place = FitToScreens(stored, screens, kMinimum, frame);
    // place holds the frame's top-left and the window's size.
    const QRect outer(place.topLeft(), place.size().grownBy(frame));
    // One screen must hold the whole frame; lying partly on each is a failure.
    const bool onScreen = kPrimary.contains(outer) || kRight.contains(outer);
    ASSERT_TRUE(onScreen) << stored.Left << "," << stored.Top << " " << stored.Width << "x" << stored.Height;
    // Both screens have room for the minimum with its frame, 519 x 362, so the minimum holds for
    // every draw.
    ASSERT_GE(place.width(), kMinimum.width());
    ASSERT_GE(place.height(), kMinimum.height());
  }
}

}  // namespace
