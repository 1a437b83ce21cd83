/*
 * Checks the text functions behind the editor: turning the text into the bytes of a file and back,
 * counting and encoding its lines, and building the caption, panel and prompt texts. In memory a
 * line ends with a single "\n"; in the file it ends with CR LF and is in code page 932. A
 * character that the code page cannot hold makes the conversion fail and report its place, so no
 * text is written with a substitute. The functions need no window and no file, so each test is a
 * comparison of input and result.
 */
#include "editor/editortext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editortext;

struct TWriteCase {
  const char* name;
  QString text;
  std::string bytes;
};

// Blanks, tabs and breaks at the very end are cut off and one CR LF is put there, so "abc\n\n
// \t\n" and "abc" give the same bytes. What stands before the first character is kept, and a text
// of blanks alone still gives one break.
TEST(EditorText, FileBytesEndWithExactlyOneLineBreak) {
  const std::vector<TWriteCase> cases = {
      {"empty text", QString(), "\r\n"},
      {"blanks and breaks only", QStringLiteral(" \n\t\n\n"), "\r\n"},
      {"one line", QStringLiteral("abc"), "abc\r\n"},
      {"trailing blank lines and blanks", QStringLiteral("abc\n\n  \t\n"), "abc\r\n"},
      {"lines joined with CR LF", QStringLiteral("a\nb"), "a\r\nb\r\n"},
      {"leading blanks and empty lines kept", QStringLiteral("\n\n  a  "), "\r\n\r\n  a\r\n"},
      {"full-width blank is no blank", QStringLiteral("a　"), "a\x81\x40\r\n"},
      {"code page 932", QStringLiteral("これ\nPen.\n"), "\x82\xb1\x82\xea\r\nPen.\r\n"},
      {"half-width katakana", QStringLiteral("ｱ"), "\xb1\r\n"},
  };
  for (const TWriteCase& c : cases) {
    const std::optional<std::string> bytes = ToFileBytes(c.text);
    // Without a value the dereference in the next check would be undefined, so this one ends the
    // test.
    ASSERT_TRUE(bytes.has_value()) << c.name;
    EXPECT_EQ(*bytes, c.bytes) << c.name;
  }
}

TEST(EditorText, ACharacterTheCodePageCannotHoldIsNamedNotReplaced) {
  TTextPlace bad;
  EXPECT_FALSE(ToFileBytes(QStringLiteral("ペン\nPen\nCaf\u00e9 au lait"), &bad).has_value());
  // Both numbers count from 1: "Caf" fills columns 1 to 3 of the third line, which puts the letter
  // at 4.
  EXPECT_EQ(bad.Line, 3);
  EXPECT_EQ(bad.Column, 4);
  EXPECT_EQ(bad.Character, QStringLiteral("\u00e9"));
  // A character outside the basic plane is named whole, on the first line.
  EXPECT_FALSE(ToFileBytes(QStringLiteral("\U0001F600x"), &bad).has_value());
  EXPECT_EQ(bad.Line, 1);
  EXPECT_EQ(bad.Column, 1);
  EXPECT_EQ(bad.Character, QStringLiteral("\U0001F600"));
  const QString message = UnencodableText(QStringLiteral("/d/a.txt"), TTextPlace{3, 4, QStringLiteral("\u00e9")});
  EXPECT_TRUE(message.startsWith(QStringLiteral("/d/a.txt\r\n3 行目 4 文字目の「\u00e9」")));
}

TEST(EditorText, FileBytesShowOneLinePerLine) {
  EXPECT_EQ(FromFileBytes("a\r\nb\rc\nd\r\n"), QStringLiteral("a\nb\nc\nd\n"));
  // CR LF is taken as a pair before a lone CR or LF counts: the input splits into CR, CR LF, LF
  // and CR, four breaks.
  EXPECT_EQ(FromFileBytes("\r\r\n\n\r"), QStringLiteral("\n\n\n\n"));
  EXPECT_EQ(UnifyLineBreaks(QStringLiteral("a\u2028b\u2029c\r\n")), QStringLiteral("a\nb\nc\n"));
  EXPECT_EQ(FromFileBytes("\x82\xb1\x82\xea\r\n"), QStringLiteral("これ\n"));
  // The text ends at the first zero byte. The length is given because the string would otherwise
  // be built only up to that byte.
  EXPECT_EQ(FromFileBytes(std::string("ab\0cd", 5)), QStringLiteral("ab"));
  // Bytes that do not decode show as U+FFFD, which Save then refuses to write.
  EXPECT_EQ(FromFileBytes("a\x82"), QStringLiteral("a\ufffd"));
  EXPECT_FALSE(ToFileBytes(FromFileBytes("a\x82")).has_value());
}

TEST(EditorText, LineCountsAndEncodedLines) {
  // With true as second argument the last line is not counted, so a single such line makes a text
  // of no lines.
  EXPECT_EQ(TextLineCount(1, true), 0);
  EXPECT_EQ(TextLineCount(1, false), 1);
  EXPECT_EQ(TextLineCount(3, true), 2);
  const TEncodedLines lines(QStringLiteral("ペン\n\u00e9\n\nx\n"));
  // The final break ends "x" and opens no fifth line, while the empty line in the middle does
  // count.
  ASSERT_EQ(lines.Lines().size(), 4u);
  // The second byte of a double-byte character can be an ASCII letter: ペ is 0x83 followed by "y".
  EXPECT_EQ(lines.Lines()[0].Bytes, "\x83y\x83\x93");
  EXPECT_FALSE(lines.Lines()[1].Encodable);
  EXPECT_TRUE(lines.Lines()[2].Encodable);
  EXPECT_EQ(lines.Lines()[2].Bytes, "");
  EXPECT_EQ(lines.Lines()[3].Bytes, "x");
  EXPECT_EQ(TEncodedLines(QStringLiteral("\u00e9")).Lines().size(), 1u);
  EXPECT_EQ(TEncodedLines(QStringLiteral("\u00e9\n")).Lines().size(), 1u);
  EXPECT_TRUE(TEncodedLines(QString()).Lines().empty());
}

TEST(EditorText, PanelCaptionAndPromptTexts) {
  EXPECT_EQ(CaretPositionText(1, 1), QStringLiteral("    1 :    1"));
  EXPECT_EQ(CaretPositionText(123, 4), QStringLiteral("  123 :    4"));
  // The line number is padded to three places behind two blanks, so a fourth digit makes the text
  // one longer and nothing is cut.
  EXPECT_EQ(CaretPositionText(1234, 56), QStringLiteral("  1234 :   56"));
  EXPECT_EQ(EditorCaption(QString()), QStringLiteral("Vantolo エディタ    "));
  EXPECT_EQ(EditorCaption(QStringLiteral("/d/a.txt")), QStringLiteral("Vantolo エディタ  /d/a.txt  "));
  // A deep path keeps its start and its file name.
  const QString deep = QStringLiteral("/d") + QString(4000, QLatin1Char('f')) + QStringLiteral("/a.txt");
  const QString caption = EditorCaption(deep);
  // The path alone is over 4000 characters long, so the middle has to go; the next two checks pin
  // what remains at both ends.
  EXPECT_LT(caption.size(), 320);
  EXPECT_TRUE(caption.startsWith(QStringLiteral("Vantolo エディタ  /dfff")));
  EXPECT_TRUE(caption.endsWith(QStringLiteral("fff/a.txt  ")));
  // With true the prompt says 無題 and the path passed along is not shown.
  EXPECT_EQ(QuerySaveText(true, QStringLiteral("/d/a.txt")),
            QStringLiteral("frNon　ファイル 無題 の内容が変更されています。\r\n変更を保存しますか?"));
  EXPECT_EQ(QuerySaveText(false, QStringLiteral("/d/a.txt")),
            QStringLiteral("ディスク　ファイル /d/a.txt の内容が変更されています。\r\n変更を保存しますか?"));
}

// A dot within a name is fine. The names "." and "..", the empty name and a separator of either
// kind, "/" or "\", are refused, since they would make it a path or no name at all.
TEST(EditorText, OneFolderNameOnly) {
  const std::vector<std::pair<QString, bool>> cases = {
      {QStringLiteral("lessons"), true}, {QStringLiteral("新しいフォルダ"), true},
      {QStringLiteral("a.b"), true},     {QString(), false},
      {QStringLiteral("."), false},      {QStringLiteral(".."), false},
      {QStringLiteral("a/b"), false},    {QStringLiteral("/tmp"), false},
      {QStringLiteral("../up"), false},  {QStringLiteral("a\\b"), false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(IsSingleFolderName(name), ok) << name.toStdString();
}

}  // namespace
