// Texts shown in widgets are cut to a few hundred characters, whatever their source.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "shared/codepage.h"
#include "shared/displaytext.h"

namespace {

using displaytext::Elide;
using displaytext::ElideCp932;
using displaytext::ElideLines;
using displaytext::kEllipsis;
using displaytext::kMaxShown;
using displaytext::TCut;

// The expected texts count it as one UTF-16 unit: "abcd" plus the ellipsis fills a limit of 5.
const QString kEll(kEllipsis);

struct ElideCase {
  const char* name;
  QString text;
  TCut cut;
  // Counted in UTF-16 units, as QString::size() does, with the ellipsis included.
  qsizetype max;
  QString expected;
};

TEST(Elide, KeepsShortTextsAndCutsLongOnesToTheLimit) {
  const QString pair = QString::fromUcs4(U"\U0001F600");  // one character, two UTF-16 units
  // A middle cut gives the odd unit to the head: a limit of 6 leaves 5 beside the ellipsis, 3 for
  // "abc" and 2 for "ij". In the tail case the last two units would be the second half of the pair
  // and "z", so only "z" stays.
  const ElideCase cases[] = {
      {"empty", QString(), TCut::End, 5, QString()},
      {"shorter than the limit", QStringLiteral("abc"), TCut::End, 5, QStringLiteral("abc")},
      {"exactly the limit", QStringLiteral("abcde"), TCut::End, 5, QStringLiteral("abcde")},
      {"one over, end", QStringLiteral("abcdef"), TCut::End, 5, QStringLiteral("abcd") + kEll},
      {"one over, middle", QStringLiteral("abcdef"), TCut::Middle, 5, QStringLiteral("ab") + kEll + QStringLiteral("ef")},
      {"middle, odd room", QStringLiteral("abcdefghij"), TCut::Middle, 6, QStringLiteral("abc") + kEll + QStringLiteral("ij")},
      // A pair straddling the cut is dropped whole rather than halved.
      {"pair at the end cut", QStringLiteral("abc") + pair + QStringLiteral("xyz"), TCut::End, 5, QStringLiteral("abc") + kEll},
      {"pair at the start of the tail", QStringLiteral("abcdefgh") + pair + QStringLiteral("z"), TCut::Middle, 5,
       QStringLiteral("ab") + kEll + QStringLiteral("z")},
      {"pair before the cut kept", QStringLiteral("ab") + pair + QStringLiteral("xyz"), TCut::End, 5,
       QStringLiteral("ab") + pair + kEll},
  };
  for (const ElideCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = Elide(c.text, c.cut, c.max);
    EXPECT_EQ(shown, c.expected);
    // Not an equality: dropping a straddling pair leaves the text under its limit, as "abc" plus
    // the ellipsis is 4 of 5.
    EXPECT_LE(shown.size(), c.max);
  }
}

TEST(Elide, AHugeTextBecomesShort) {
  const QString huge(60 * 1000 * 1000, QLatin1Char('a'));
  for (TCut cut : {TCut::End, TCut::Middle}) {
    const QString shown = Elide(huge, cut);
    // With no limit passed, kMaxShown applies, and without surrogate pairs the result fills it
    // exactly.
    EXPECT_EQ(shown.size(), kMaxShown);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("aaaa")));
    EXPECT_TRUE(shown.contains(kEllipsis));
  }
}

TEST(ElideCp932, AHugeLineIsCutWithoutSplittingADoubleByteCharacter) {
  // "あ" is 82 A0; a 60 MB line of it and a line of one single-byte letter then "あ"s,
  // whose double-byte pairs stand one byte later.
  std::string kana;
  for (int i = 0; i < 30 * 1000 * 1000; ++i) kana += "\x82\xA0";
  QString shown = ElideCp932(kana);
  // The limit counts decoded characters, not bytes: each kana takes two bytes of the line but one
  // place in the result.
  EXPECT_EQ(shown, QString(kMaxShown - 1, QChar(0x3042)) + kEll);

  // The leading "A" puts every lead byte at an odd offset, so a cut at an even offset would part
  // 82 from A0.
  const std::string shifted = "A" + kana.substr(0, 2 * 1000);
  shown = ElideCp932(shifted);
  EXPECT_EQ(shown, QStringLiteral("A") + QString(kMaxShown - 2, QChar(0x3042)) + kEll);
  // Half a pair would decode to U+FFFD.
  EXPECT_FALSE(shown.contains(QChar(0xFFFD)));
}

TEST(ElideCp932, ShortLinesConvertWhole) {
  // 83 65 is one character whose trail byte is also the ASCII "e", so the bytes cannot be read one
  // by one.
  const std::string line = "Caf\x83\x65 \x82\xA0.";
  EXPECT_EQ(ElideCp932(line), codepage::ToUnicode(line));
  const std::string full(kMaxShown, 'x');
  EXPECT_EQ(ElideCp932(full), QString(kMaxShown, QLatin1Char('x')));
  // One byte over the limit costs two letters, the "y" and the last "x", because the ellipsis
  // needs a place too.
  EXPECT_EQ(ElideCp932(full + "y"), QString(kMaxShown - 1, QLatin1Char('x')) + kEll);
}

TEST(ElideLines, EveryLongLineIsCutInItsMiddleAndTheShortOnesStay) {
  // The long run stands in the middle, so both the start of the path and the file name can survive
  // the cut.
  const QString path = QStringLiteral("/data/") + QString(100000, QLatin1Char('d')) + QStringLiteral("/lesson.txt");
  const QString message = QStringLiteral("ファイルオープンエラー\r\n") + path + QStringLiteral(" がありません。\r\n\r\n終わり");
  const QString shown = ElideLines(message);
  const QStringList lines = shown.split(QStringLiteral("\r\n"));
  // Heading, path line, the empty line between the two breaks, and the last line.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("ファイルオープンエラー"));
  EXPECT_EQ(lines[1].size(), kMaxShown);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("/data/ddd")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("/lesson.txt がありません。")));
  EXPECT_EQ(lines[2], QString());
  EXPECT_EQ(lines[3], QStringLiteral("終わり"));
  // A break at the very end survives too.
  EXPECT_EQ(ElideLines(QStringLiteral("短い\r\n")), QStringLiteral("短い\r\n"));
}

}  // namespace
