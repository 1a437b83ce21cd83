/*
 * Opens the review options dialog with given settings, changes its controls as a user would, and
 * checks what Result returns.
 */
#include "review/reviewoptions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>

TEST(ReviewOptionsDialog, ShowsTheSettingsAndGivesBackWhatWasChanged) {
  TfrmReviewOptions dialog({true, 30, 10});
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("復習の設定"));
  // The controls are found by object name, so renaming them in the dialog breaks this lookup.
  auto* enabled = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
  auto* due = dialog.findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
  auto* fresh = dialog.findChild<QSpinBox*>(QStringLiteral("SpinEdit2"));
  ASSERT_TRUE(enabled && due && fresh);
  EXPECT_EQ(dialog.Result(), (TReviewSettings{true, 30, 10}));
  // The spin boxes hold the ranges the settings file accepts.
  due->setValue(0);
  fresh->setValue(5000);
  // Values out of range are pulled to the nearest bound: 0 becomes 1, and 5000 becomes
  // kMaxDailyNew.
  EXPECT_EQ(dialog.Result(), (TReviewSettings{true, 1, kMaxDailyNew}));
  enabled->setChecked(false);
  EXPECT_FALSE(due->isEnabled());
  EXPECT_FALSE(fresh->isEnabled());
  // Switching the review off greys out the numbers but doesn't lose them.
  EXPECT_EQ(dialog.Result(), (TReviewSettings{false, 1, kMaxDailyNew}));
}
