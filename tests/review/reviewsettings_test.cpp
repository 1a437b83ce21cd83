/*
 * Reads and writes the review settings file in a temporary folder. Loading never fails: it starts
 * from the defaults, and each valid line replaces one value. Saving reports failure through its
 * result and an error text.
 */
#include "review/reviewsettings.h"

#include <gtest/gtest.h>

#include "support/tempdatafolder.h"

namespace {

struct SettingsCase {
  const char* name;
  const char* file;  // null: no file
  TReviewSettings want;
};

class ReviewSettingsRead : public ::testing::TestWithParam<SettingsCase> {};

// A missing file and a missing line have the same effect: the default stays.
TEST_P(ReviewSettingsRead, GivesTheStoredValuesOrTheDefaults) {
  TempDataFolder folder;
  const QString path = folder.file(ReviewSettingsName());
  if (GetParam().file) folder.write(ReviewSettingsName(), GetParam().file);
  EXPECT_EQ(LoadReviewSettings(path), GetParam().want);
}

// A bad line is skipped by itself, without spoiling the rest. DailyNew accepts 0, which means no
// new problems, while DailyDue=0 is out of range; 999 is the highest value for both.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReviewSettingsRead,
    ::testing::Values(SettingsCase{"NoFile", nullptr, {true, 30, 10}},
                      SettingsCase{"Stored", "Enabled=0\r\nDailyDue=50\r\nDailyNew=0\r\n", {false, 50, 0}},
                      SettingsCase{"OutOfRangeAndGarbageSkipped",
                                   "Enabled=2\nDailyDue=0\nDailyNew=1000\nDailyDue=abc\n=5\nOther=1\n", {true, 30, 10}},
                      SettingsCase{"HighestAccepted", "DailyDue=999\nDailyNew=999\n", {true, 999, 999}}),
    [](const ::testing::TestParamInfo<SettingsCase>& row) { return std::string(row.param.name); });

TEST(ReviewSettingsWrite, ReadsBackWhatItWroteAndReportsAFailedWrite) {
  TempDataFolder folder;
  const QString path = folder.file(ReviewSettingsName());
  const TReviewSettings s{false, 12, 3};
  ASSERT_TRUE(SaveReviewSettings(path, s));
  EXPECT_EQ(LoadReviewSettings(path), s);
  QString error;
  // The folder "missing" doesn't exist and isn't created, so the write has to fail.
  EXPECT_FALSE(SaveReviewSettings(folder.file(QStringLiteral("missing/Review.ini")), s, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
