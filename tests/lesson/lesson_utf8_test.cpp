#include <gtest/gtest.h>

#include "lesson/lesson.h"
#include "lesson_bytes.h"
#include "support/tempdatafolder.h"

using namespace lessonbytes;

namespace {

struct TFormCase {
  const char* name;
  std::string file;      // the lesson on disk
  std::string japanese;  // the first Japanese line as the drill sees it (code page 932)
  std::string saved;     // the file after the first problem was practised once
  std::string backup;    // "Backup.bak" after the load
};

const TFormCase kFormCases[] = {
    {"cp932", kPenJa + "\r\nThis is a pen.\r\n\r\n" + kKanji + "\r\nKanji.\r\n0,0,0,0,0\r\n", kPenJa,
     kPenJa + "\r\nThis is a pen.\r\n1,0,0,0,0\r\n" + kKanji + "\r\nKanji.\r\n0,0,0,0,0\r\n",
     kPenJa + "\r\nThis is a pen.\r\n\r\n" + kKanji + "\r\nKanji.\r\n0,0,0,0,0\r\n"},
    // "ﾃア" is valid UTF-8 ("ÃA") but a code page 932 lesson; it is written back as it was.
    {"cp932 valid as utf8", "\xC3\x83" "A\r\nTea.\r\n\r\n", "\xC3\x83" "A", "\xC3\x83" "A\r\nTea.\r\n1,0,0,0,0\r\n",
     "\xC3\x83" "A\r\nTea.\r\n\r\n"},
    {"utf8 lf", "これはペンです。\nThis is a pen.\n\n漢字〜\nKanji.\n0,0,0,0,0", kPenJa,
     "これはペンです。\nThis is a pen.\n1,0,0,0,0\n漢字〜\nKanji.\n0,0,0,0,0",
     "これはペンです。\r\nThis is a pen.\r\n\r\n漢字〜\r\nKanji.\r\n0,0,0,0,0\r\n"},
    {"utf8 with mark crlf", "\xEF\xBB\xBFこれはペンです。\r\nThis is a pen.\r\n\r\n", kPenJa,
     "\xEF\xBB\xBFこれはペンです。\r\nThis is a pen.\r\n1,0,0,0,0\r\n", "\xEF\xBB\xBFこれはペンです。\r\nThis is a pen.\r\n\r\n"},
};

}  // namespace

// A lesson is drilled in code page 932 and written back in the form it was read in.
TEST(LessonForm, WrittenBackInTheFormItWasRead) {
  for (const auto& c : kFormCases) {
    SCOPED_TRACE(c.name);
    TempDataFolder folder;
    const QString path = folder.write(QStringLiteral("lessons/a.txt"), c.file);
    TLesson lesson;
    std::string error;
    ASSERT_TRUE(ReadLesson(lesson, path, false, error)) << error;
    EXPECT_EQ(lesson.FLines[0], c.japanese);
    EXPECT_EQ(folder.read(QStringLiteral("Backup.bak")), c.backup);
    ASSERT_TRUE(WriteBackRecord(lesson, 0, TFigures{1, 0, 0, 0, 0}));
    ASSERT_TRUE(SaveLesson(lesson));
    EXPECT_EQ(folder.read(QStringLiteral("lessons/a.txt")), c.saved);

    // Read again, the file is still the same kind of lesson.
    TLesson again;
    ASSERT_TRUE(ReadLesson(again, path, false, error)) << error;
    EXPECT_EQ(again.FLines, lesson.FLines);
  }
}

// A UTF-8 lesson holding a character code page 932 cannot hold is refused, naming the
// line, and stays as it was.
TEST(LessonForm, Utf8CharacterTheCodePageCannotHoldIsRefused) {
  TempDataFolder folder;
  const std::string file = "ペン\nA pen.\n\n絵文字😀\nEmoji.\n\n";
  const QString path = folder.write(QStringLiteral("lessons/a.txt"), file);
  TLesson lesson;
  std::string error;
  EXPECT_FALSE(ReadLesson(lesson, path, false, error));
  EXPECT_TRUE(error.ends_with("\r\n4" + kLineMark.substr(0, kLineMark.size() - 1))) << error;
  EXPECT_TRUE(lesson.FLines.empty());
  EXPECT_TRUE(lesson.FLessonFileName.isEmpty());
  EXPECT_TRUE(SaveLesson(lesson));
  EXPECT_EQ(folder.read(QStringLiteral("lessons/a.txt")), file);
}
