#include <gtest/gtest.h>

#include <QDirIterator>

#include "lesson/lesson.h"
#include "shared/codepage.h"

// Every lesson shipped in a first-level folder of the data folder passes the check,
// and is written with CR LF line breaks.
TEST(ShippedData, LessonsPassTheCheck) {
  int lessons = 0;
  QDirIterator it(QStringLiteral(VANTOLO_DATA_DIR), {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    std::string bytes;
    ASSERT_TRUE(textrules::ReadFileBytes(path, bytes)) << path.toStdString();
    // Reading texts are English only; lessons are the files with double-byte characters.
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return codepage::IsLeadByte(c); })) continue;
    ++lessons;
    textrules::Lines lines = textrules::SplitLines(bytes);
    std::string error;
    EXPECT_TRUE(CheckLessonLines(error, lines)) << path.toStdString() << error;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
  }
  EXPECT_GE(lessons, 1);
}

TEST(ShippedData, AtLeastOneLessonOfTenProblems) {
  textrules::Lines lines;
  ASSERT_TRUE(textrules::ReadFileLines(QStringLiteral(VANTOLO_DATA_DIR "/基礎英文/毎日の英語.txt"), lines));
  std::string error;
  ASSERT_TRUE(CheckLessonLines(error, lines));
  EXPECT_EQ(lines.size(), 30u);
}
