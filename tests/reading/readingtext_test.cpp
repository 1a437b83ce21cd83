/*
 * Exercises the loading of a reading text from disk, from raw bytes to the text, the result code
 * and the message shown. FindDoubleByte is tested alone on code page 932 bytes; the other tests
 * write real files to a temporary folder and let ReadReadingText report to a recording messenger.
 * The result code tells whether the text was replaced: Clean and DoubleByte deliver one,
 * Unreadable leaves the caller's string as it was.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "reading/readingtext.h"
#include "shared/textrules.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

TEST(FindDoubleByte, FirstLeadByteOfADoubleByteCharacter) {
  const struct {
    std::string text;
    // Zero-based index of the lead byte, or npos if the text has single bytes only. A lead byte at
    // the very end counts as well.
    std::size_t expected;
  } cases[] = {
      {"plain English text.\r\n", std::string::npos},
      {"", std::string::npos},
      {"ab\x82\xa0" "cd", 2},             // hiragana
      {"x\x88\x9f", 1},                   // kanji
      {"\xb1\xb2\xdf", std::string::npos}, // half-width katakana are single bytes
      {"\x40\x7e\xa1", std::string::npos},
      {"end\xe0", 3},                     // a lead byte without its trail byte
      {"\x81\x40", 0},                    // ideographic space
  };
  for (const auto& c : cases) EXPECT_EQ(FindDoubleByte(c.text), c.expected) << c.text;
}

// Each test gets a new fixture, so files and recorded messages never carry over from one test to
// another.
class ReadReadingTextTest : public ::testing::Test {
 protected:
  TempDataFolder data;
  TRecordingMessenger messenger;
};

TEST_F(ReadReadingTextTest, RejoinsLinesWithCrLfAndDropsTrailingBlanks) {
  // CR, LF and CRLF all end a line. Blanks, control characters and empty lines are dropped at the
  // end of the text only; leading blanks and inner empty lines stay.
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"Hello\r\nWorld  \n\n  \r\n\t\r\n\r\n", "Hello\r\nWorld"},
      {"one\rtwo\nthree", "one\r\ntwo\r\nthree"},
      {"  lead blanks stay\r\n", "  lead blanks stay"},
      {"a\r\n\r\nb\r\n", "a\r\n\r\nb"},
      {"", ""},
      {" \r\n\x01\x1f\r\n", ""},
      {"text\0after nul", "text"},
  };
  for (const auto& c : cases) {
    const QString path = data.write("t.txt", c.bytes);
    // The old content shows that an empty file really empties the string instead of leaving it
    // alone.
    std::string text = "previous";
    EXPECT_EQ(ReadReadingText(path, text, messenger), TReadingLoad::Clean) << c.bytes;
    EXPECT_EQ(text, c.expected) << c.bytes;
  }
  EXPECT_TRUE(messenger.texts.empty());
}

TEST_F(ReadReadingTextTest, DoubleByteTextIsReportedOnceAndStillGiven) {
  // Two double-byte characters on different lines must still give a single message.
  const QString path = data.write("j.txt", "This is \x82\xa0 pen.\r\n\x88\x9f again\r\n\r\n");
  std::string text;
  EXPECT_EQ(ReadReadingText(path, text, messenger), TReadingLoad::DoubleByte);
  EXPECT_EQ(text, "This is \x82\xa0 pen.\r\n\x88\x9f again");
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0],
            QStringLiteral("ファイル中に２バイト文字が混在しています。\r\n２バイト文字を削除してから読みこみなおしてください。"
                           "\r\nここでは、英文しか読み上げできません。"));
}

TEST_F(ReadReadingTextTest, UnreadableFileLeavesTheTextAndSaysNothing) {
  // Writing a file below it makes "folder.txt" a folder, a path that exists but can't be read as a
  // file.
  data.write("folder.txt/x.txt", "x");
  for (const QString& path : {data.file("missing.txt"), data.file("folder.txt")}) {
    std::string text = "kept";
    EXPECT_EQ(ReadReadingText(path, text, messenger), TReadingLoad::Unreadable) << path.toStdString();
    EXPECT_EQ(text, "kept");
  }
  EXPECT_TRUE(messenger.texts.empty());
}

TEST_F(ReadReadingTextTest, FileOverTheSizeLimitIsRefusedWithAMessage) {
  const QString path = data.write("huge.txt", "");
  {
    QFile file(path);
    // One byte over the limit is enough for a refusal, which, unlike a missing file, is reported
    // with the path.
    ASSERT_TRUE(file.resize(textrules::kMaxTextFileBytes + 1));  // sparse: nothing is written
  }
  std::string text = "kept";
  EXPECT_EQ(ReadReadingText(path, text, messenger), TReadingLoad::Unreadable);
  EXPECT_EQ(text, "kept");
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0], path + QStringLiteral("\r\n") + textrules::TooLargeText());
  // At the limit itself the file is read.
  {
    QFile file(path);
    ASSERT_TRUE(file.resize(textrules::kMaxTextFileBytes));
  }
  EXPECT_EQ(ReadReadingText(path, text, messenger), TReadingLoad::Clean);
}
