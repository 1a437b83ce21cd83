/*
 * Checks the drill order of a lesson and the practice figures kept with each problem. A lesson is
 * a flat list of lines, three to a problem, and the order is a list of indices to first lines, so
 * shuffling moves references and leaves the lines alone. The orders expected here are exact
 * because the generator starts from state 0 and each draw advances it. Figures are parsed from a
 * record line, changed and written back through the order, which turns a drill position into a
 * line.
 */
#include <gtest/gtest.h>

#include <climits>

#include "lesson/lesson.h"

namespace {

std::vector<TProblemRef> FileOrder(int problems) {
  std::vector<TProblemRef> order;
  for (int k = 0; k < problems; ++k) order.push_back(TProblemRef{3 * k});
  return order;
}

// 1-based problem numbers in file order.
std::vector<int> Numbers(const std::vector<TProblemRef>& order) {
  // Undoes the mapping of FileOrder: line index 6 gives 6 / 3 + 1 = problem 3.
  std::vector<int> numbers;
  for (const auto& ref : order) numbers.push_back(ref.LineIndex / 3 + 1);
  return numbers;
}

TEST(LessonRandom, StateAndDrawsFollowTheGenerator) {
  TLessonRandom random;
  EXPECT_EQ(random.State(), 0u);
  // State 1: 1 * n >> 32 is 0 for every n.
  EXPECT_EQ(random.Draw(0xFFFFFFFFu), 0u);
  EXPECT_EQ(random.State(), 1u);
  // State 134775814: upper half of 134775814 * 100 = 13477581400 is 3.
  EXPECT_EQ(random.Draw(100), 3u);
  EXPECT_EQ(random.State(), 134775814u);
  // 134775814 * 134775813 + 1 mod 2^32 = 3698175007; 3698175007 * 1000 >> 32 = 861.
  EXPECT_EQ(random.Draw(1000), 861u);
  EXPECT_EQ(random.State(), 3698175007u);
  random.Reset();
  EXPECT_EQ(random.State(), 0u);
}

// A draw is the upper half of state * n, and the state is below 2^32, so the result is below n
// even for the largest n.
TEST(LessonRandom, DrawsStayBelowN) {
  TLessonRandom random;
  for (std::uint32_t n : {1u, 2u, 3u, 7u, 1000u, 0x80000000u, 0xFFFFFFFFu}) {
    for (int i = 0; i < 2000; ++i) ASSERT_LT(random.Draw(n), n);
  }
  // n = 1 never gives anything but 0.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(random.Draw(1), 0u);
}

TEST(LessonShuffle, SequenceOfOrdersIsFixedFromStart) {
  TLessonRandom random;
  auto order = FileOrder(5);
  ShuffleProblems(order, random);
  EXPECT_EQ(Numbers(order), (std::vector<int>{4, 5, 3, 2, 1}));
  order = FileOrder(5);
  ShuffleProblems(order, random);
  EXPECT_EQ(Numbers(order), (std::vector<int>{3, 4, 5, 1, 2}));

  // A new generator starts from state 0 again and so repeats the first order, not the second.
  TLessonRandom fresh;
  order = FileOrder(5);
  ShuffleProblems(order, fresh);
  EXPECT_EQ(Numbers(order), (std::vector<int>{4, 5, 3, 2, 1}));

  TLessonRandom two;
  order = FileOrder(2);
  ShuffleProblems(order, two);
  EXPECT_EQ(Numbers(order), (std::vector<int>{2, 1}));
}

TEST(LessonShuffle, OneProblemUnchangedButDrawsOnce) {
  TLessonRandom random;
  auto order = FileOrder(1);
  ShuffleProblems(order, random);
  EXPECT_EQ(Numbers(order), (std::vector<int>{1}));
  EXPECT_EQ(random.State(), 1u);
  std::vector<TProblemRef> none;
  // An empty order takes no draw, so the state stays at 1.
  ShuffleProblems(none, random);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(random.State(), 1u);
}

TEST(LessonShuffle, KeepsEveryProblemOnce) {
  TLessonRandom random;
  auto order = FileOrder(1000);
  ShuffleProblems(order, random);
  std::vector<int> numbers = Numbers(order);
  // Without this, a shuffle that did nothing would pass; the sorted comparison below then shows
  // that no problem was lost or doubled.
  EXPECT_NE(numbers, Numbers(FileOrder(1000)));
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, Numbers(FileOrder(1000)));
}

TEST(LessonOrder, BuildOrderInFileOrderOrShuffled) {
  TLesson lesson;
  lesson.FLines.assign(15, "");
  lesson.FOrder = FileOrder(9);  // a stale order is replaced, not extended
  BuildOrder(lesson, false);
  EXPECT_EQ(Numbers(lesson.FOrder), (std::vector<int>{1, 2, 3, 4, 5}));

  // This generator is shared with other tests, so it is reset before the fixed orders are expected
  // and again afterwards.
  LessonRandom().Reset();
  BuildOrder(lesson, true);
  EXPECT_EQ(Numbers(lesson.FOrder), (std::vector<int>{4, 5, 3, 2, 1}));
  BuildOrder(lesson, true);
  EXPECT_EQ(Numbers(lesson.FOrder), (std::vector<int>{3, 4, 5, 1, 2}));
  LessonRandom().Reset();

  FreeOrder(lesson);
  EXPECT_TRUE(lesson.FOrder.empty());
  lesson.FLines.clear();
  BuildOrder(lesson, true);
  EXPECT_TRUE(lesson.FOrder.empty());
  EXPECT_EQ(LessonRandom().State(), 0u);
}

// Fewer than five fields make the whole record zero, while an unreadable field zeroes only itself
// and a sixth is ignored. 2147483648 is one past INT_MAX and reads as 0, but -2147483648 still
// fits.
TEST(LessonFigures, ReadFigures) {
  struct {
    const char* record;
    TFigures figures;
  } cases[] = {
      {"", {0, 0, 0, 0, 0}},
      {"   ", {0, 0, 0, 0, 0}},
      {"1,2,3,4,5", {1, 2, 3, 4, 5}},
      {"1,2,3,4", {0, 0, 0, 0, 0}},
      {"9", {0, 0, 0, 0, 0}},
      {"1,2,3,4,5,6", {1, 2, 3, 4, 5}},
      {"1,x,3,4,5", {1, 0, 3, 4, 5}},
      {"1,,3,4,5", {1, 0, 3, 4, 5}},
      {"-7, 2 ,0,$10,0x1F", {-7, 2, 0, 16, 31}},
      {"1 2 3 4 5", {1, 2, 3, 4, 5}},
      {"\"12\",0,1,0,0", {12, 0, 1, 0, 0}},
      {"2147483648,-2147483648,2147483647,1,1", {0, INT_MIN, INT_MAX, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFigures(c.record), c.figures) << c.record;
}

TEST(LessonFigures, FormatFigures) {
  EXPECT_EQ(FormatFigures({0, 0, 0, 0, 0}), "0,0,0,0,0");
  EXPECT_EQ(FormatFigures({-3, 12, 1, 7, 9}), "-3,12,1,7,9");
  EXPECT_EQ(FormatFigures({INT_MIN, INT_MAX, 0, -1, 100}), "-2147483648,2147483647,0,-1,100");
  for (const TFigures f : {TFigures{-3, 12, 1, 7, 9}, TFigures{INT_MIN, INT_MAX, 0, -1, 100}}) {
    EXPECT_EQ(ReadFigures(FormatFigures(f)), f);
  }
}

TEST(LessonFigures, WriteBackRecordFollowsTheDrillOrder) {
  TLesson lesson;
  lesson.FLines = {"j1", "e1", "", "j2", "e2", "0,0,1,44,-5", "j3", "e3", ""};
  lesson.FOrder = {TProblemRef{6}, TProblemRef{3}, TProblemRef{0}};

  // The second problem in drill order is the file's second: figures 4 and 5 go back unchanged.
  TFigures f = ReadFigures(lesson.FLines[5]);
  f[0] += 1;
  f[2] = 0;
  ASSERT_TRUE(WriteBackRecord(lesson, 1, f));
  EXPECT_EQ(lesson.FLines[5], "1,0,0,44,-5");

  ASSERT_TRUE(WriteBackRecord(lesson, 0, TFigures{1, 0, 0, 0, 0}));
  EXPECT_EQ(lesson.FLines, (textrules::Lines{"j1", "e1", "", "j2", "e2", "1,0,0,44,-5", "j3", "e3", "1,0,0,0,0"}));

  const textrules::Lines before = lesson.FLines;
  EXPECT_FALSE(WriteBackRecord(lesson, -1, f));
  EXPECT_FALSE(WriteBackRecord(lesson, 3, f));
  // Position 3 was refused above for lack of an entry; now the entry exists, but its index 9
  // equals the number of lines.
  lesson.FOrder.push_back(TProblemRef{9});  // points past the lines
  EXPECT_FALSE(WriteBackRecord(lesson, 3, f));
  EXPECT_EQ(lesson.FLines, before);
}

}  // namespace
