#include <gtest/gtest.h>

#include "reading/readingtext.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

// A reading text saved as UTF-8 is read as UTF-8 and checked as code page 932 text.
TEST(ReadingTextForm, Utf8TextsAreReadAndChecked) {
  struct TCase {
    const char* name;
    std::string file;
    TReadingLoad result;
    std::string text;    // the memo's text, code page 932
    QString message;     // empty: none
  };
  const TCase cases[] = {
      {"utf8 with mark, english only", "\xEF\xBB\xBFOne.\nTwo.\n\n", TReadingLoad::Clean, "One.\r\nTwo.", QString()},
      // The right single quote is a double-byte character of the code page.
      {"utf8 curly quote", "It\xE2\x80\x99s.\n", TReadingLoad::DoubleByte, "It\x81\x66" "s.", DoubleByteMessage()},
      // "é" has no code page 932 character: shown as "?", never read aloud.
      {"utf8 accent", "Line one.\nA caf\xC3\xA9.\n", TReadingLoad::DoubleByte, "Line one.\r\nA caf?.",
       UnconvertibleMessage(1)},
      // Half-width katakana that are valid UTF-8 stay code page 932.
      {"cp932 valid as utf8", "\xC6\xB6 \xCF\xB7\r\n", TReadingLoad::Clean, "\xC6\xB6 \xCF\xB7", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder folder;
    const QString path = folder.write(QStringLiteral("r.txt"), c.file);
    TRecordingMessenger messenger;
    std::string text;
    EXPECT_EQ(ReadReadingText(path, text, messenger), c.result);
    EXPECT_EQ(text, c.text);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(messenger.texts.isEmpty());
    } else {
      ASSERT_EQ(messenger.texts.size(), 1);
      EXPECT_EQ(messenger.texts[0], c.message);
      EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
    }
  }
}
