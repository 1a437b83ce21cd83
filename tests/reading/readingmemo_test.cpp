#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "reading/displaylines.h"
#include "reading/readingmemo.h"

namespace {

QString LongLine(qsizetype n) {
  QString line;
  while (line.size() < n) line += QStringLiteral("word ");
  line.truncate(n);
  return line;
}

void PutCaret(TReadingMemo& memo, int position) {
  QTextCursor cursor = memo.textCursor();
  cursor.setPosition(position);
  memo.setTextCursor(cursor);
}

TEST(ReadingMemo, LongLinesAreCutOnScreenOnly) {
  TReadingMemo memo;
  const QString text = LongLine(3000) + QStringLiteral("\nlast line");
  memo.SetReadingText(text);
  // Shown in display lines of bounded length...
  EXPECT_GT(memo.document()->blockCount(), 3);
  for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next())
    EXPECT_LE(b.length() - 1, displaylines::kDisplayLineLimit);
  // ...but read as the text was given, and the caret counts in that text.
  QString crlf = text;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  EXPECT_EQ(memo.CrLfText(), crlf);
  const QTextBlock third = memo.document()->findBlockByNumber(2);
  PutCaret(memo, third.position() + 5);
  const int expected = static_cast<int>(memo.document()->findBlockByNumber(0).length() - 1 +
                                        memo.document()->findBlockByNumber(1).length() - 1 + 5);
  EXPECT_EQ(memo.CrLfCaret(), expected);
  EXPECT_EQ(crlf.mid(memo.CrLfCaret(), 10), third.text().mid(5, 10));
}

TEST(ReadingMemo, OtherChangesOfTheTextForgetTheCutsTheyTouch) {
  TReadingMemo memo;
  const QString text = LongLine(2500);
  memo.SetReadingText(text);
  memo.appendPlainText(QStringLiteral("note"));  // after the text: the cuts still hold
  EXPECT_EQ(memo.CrLfText(), text + QStringLiteral("\r\nnote"));
  memo.setPlainText(QStringLiteral("plain\ntext"));  // a text of its own: no cuts at all
  EXPECT_EQ(memo.CrLfText(), QStringLiteral("plain\r\ntext"));
  PutCaret(memo, 7);
  EXPECT_EQ(memo.CrLfCaret(), 8);
  memo.clear();
  EXPECT_EQ(memo.CrLfText(), QString());
}

}  // namespace
