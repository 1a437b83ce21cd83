#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include "lesson/lesson.h"
#include "reading/readingtext.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

// The shipped data folder: lessons in its first-level folders, the English reading
// texts in "リーディング". Every file must open cleanly in the program as it ships.
namespace {

const QString kReadingFolder = QStringLiteral("リーディング");

struct TShipped {
  QStringList lessons;
  QStringList readingTexts;
};

TShipped ShippedFiles() {
  TShipped shipped;
  const QDir root(QStringLiteral(VANTOLO_DATA_DIR));
  QDirIterator it(root.path(), {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString folder = QFileInfo(root.relativeFilePath(path)).path();
    (folder == kReadingFolder ? shipped.readingTexts : shipped.lessons).append(path);
  }
  shipped.lessons.sort();
  shipped.readingTexts.sort();
  return shipped;
}

}  // namespace

// Every lesson sits in a first-level folder, is written with CR LF line breaks only,
// and loads into the drill (read, backup, check, order) without an error.
TEST(ShippedData, LessonsLoadIntoTheDrill) {
  const TShipped shipped = ShippedFiles();
  TempDataFolder folder;  // the drill writes "Backup.bak" there
  std::size_t problems = 0;
  for (const QString& path : shipped.lessons) {
    SCOPED_TRACE(path.toStdString());
    const QString relative = QDir(QStringLiteral(VANTOLO_DATA_DIR)).relativeFilePath(path);
    EXPECT_EQ(relative.count(QLatin1Char('/')), 1) << "not in a first-level folder";

    std::string bytes;
    ASSERT_TRUE(textrules::ReadFileBytes(path, bytes));
    const auto crlf = static_cast<std::ptrdiff_t>(QByteArray::fromStdString(bytes).count("\r\n"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), crlf);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), crlf);

    TLesson lesson;
    std::string error;
    ASSERT_TRUE(ReadLesson(lesson, path, false, error)) << error;
    EXPECT_GE(lesson.FOrder.size(), 10u);
    problems += lesson.FOrder.size();
    // A shipped lesson is read back to the byte by the drill's writer.
    // The editor's format check belongs here too, once it exists: 0 errors on every line.
    EXPECT_EQ(textrules::JoinLinesCrLf(lesson.FLines), bytes);
  }
  EXPECT_GE(shipped.lessons.size(), 6);
  EXPECT_GE(problems, 300u);
}

// Every reading text is plain English that Listen & Read reads without a message,
// of 150 to 600 words.
TEST(ShippedData, ReadingTextsPassTheReadingCheck) {
  const TShipped shipped = ShippedFiles();
  for (const QString& path : shipped.readingTexts) {
    SCOPED_TRACE(path.toStdString());
    TRecordingMessenger messenger;
    std::string text;
    EXPECT_EQ(ReadReadingText(path, text, messenger), TReadingLoad::Clean);
    EXPECT_TRUE(messenger.texts.isEmpty());
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
      const auto b = static_cast<unsigned char>(c);
      return b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7F);
    })) << "not plain ASCII";
    const qsizetype words = QString::fromStdString(text).split(QRegularExpression(QStringLiteral("\\s+")),
                                                               Qt::SkipEmptyParts).size();
    EXPECT_GE(words, 150);
    EXPECT_LE(words, 600);
  }
  EXPECT_GE(shipped.readingTexts.size(), 20);
}

TEST(ShippedData, AtLeastOneLessonOfTenProblems) {
  textrules::Lines lines;
  ASSERT_TRUE(textrules::ReadFileLines(QStringLiteral(VANTOLO_DATA_DIR "/基礎英文/毎日の英語.txt"), lines));
  std::string error;
  ASSERT_TRUE(CheckLessonLines(error, lines));
  EXPECT_EQ(lines.size(), 30u);
}
