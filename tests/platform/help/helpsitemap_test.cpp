/*
 * Checks the parser for the contents and index lists of a help file, and the sorting of index
 * keywords. Lists written as HTML go through ParseSitemap into a tree of entries, which the tests
 * compare by names, pages and readings. SortByReading then orders such a tree in place, children
 * included.
 */
#include <gtest/gtest.h>

#include "platform/help/helpsitemap.h"

namespace {

// Writes a tree on one line by calling itself for the children, so "Write" with the child "Keys"
// becomes "Write(Keys)". A single comparison then covers both order and nesting.
QString Names(const std::vector<TSitemapEntry>& entries) {
  QStringList out;
  for (const TSitemapEntry& e : entries)
    out << (e.Children.empty() ? e.Name : e.Name + QLatin1Char('(') + Names(e.Children) + QLatin1Char(')'));
  return out.join(QLatin1Char(' '));
}

TEST(HelpSitemap, NestedContents) {
  const QString hhc = QStringLiteral(R"(<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN"><HTML><BODY>
<OBJECT type="text/site properties"><param name="Window Styles" value="0x800025"></OBJECT>
<UL>
  <LI> <OBJECT type="text/sitemap"><param name="Name" value="はじめに"><param name="Local" value="index.html"></OBJECT>
  <LI> <OBJECT type="text/sitemap"><param name="Name" value="Write"><param name="Local" value="write.html"></OBJECT>
  <UL>
    <LI> <OBJECT type="text/sitemap"><param name="Name" value="Keys"><param name="Local" value="keys.html"></OBJECT>
    <UL><LI><object TYPE="TEXT/SITEMAP"><PARAM NAME="name" VALUE="Deep"><param name=local value=deep.html></object></UL>
    <LI> <OBJECT type="text/sitemap"><param name="Name" value="A &amp; B"><param name="Local" value="a&amp;b.html#x"></OBJECT>
  </UL>
  <!-- <LI><OBJECT type="text/sitemap"><param name="Name" value="Commented"></OBJECT> -->
  <LI> <OBJECT type="text/sitemap"><param name="Name" value="Heading"></OBJECT>
</UL></BODY></HTML>)");
  const std::vector<TSitemapEntry> toc = ParseSitemap(hhc);
  // A list that follows an entry holds that entry's children, although the LI is never closed. The
  // commented entry is left out, and tag and parameter names count in either case, with or without
  // quotes.
  EXPECT_EQ(Names(toc), QStringLiteral("はじめに Write(Keys(Deep) A & B) Heading"));
  EXPECT_EQ(toc[1].Children[0].Children[0].Local(), QStringLiteral("deep.html"));
  EXPECT_EQ(toc[1].Children[1].Local(), QStringLiteral("a&b.html#x"));
  // An entry without a Local parameter is a plain heading and has no page to open.
  EXPECT_TRUE(toc[2].Locals.isEmpty());
  // Three entries at the top and three below them: Keys, Deep and A & B.
  EXPECT_EQ(FlattenSitemap(toc).size(), 6u);
}

// One keyword can lead to several pages. The first Name stays the keyword, later ones do not
// replace it, and each Local is added to the list in order.
TEST(HelpSitemap, IndexEntriesWithSeveralPages) {
  const std::vector<TSitemapEntry> index = ParseSitemap(QStringLiteral(
      "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"F5\"><param name=\"Local\" value=\"keys.html\">"
      "<param name=\"Name\" value=\"second name\"><param name=\"Local\" value=\"hints.html#check\"></OBJECT></UL>"));
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].Name, QStringLiteral("F5"));
  EXPECT_EQ(index[0].Locals, QStringList({QStringLiteral("keys.html"), QStringLiteral("hints.html#check")}));
}

TEST(HelpSitemap, BrokenTextNeverFails) {
  // Unclosed lists, objects and quotes, stray closing tags, no lists at all.
  const char* texts[] = {
      "</UL></UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Loose\"></OBJECT>",
      "<UL><UL><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Deep",
      "<OBJECT type=\"text/sitemap\"><param name=\"Name\" value='x'",
      "<", "<!--", "<UL", "",
  };
  // The results are dropped on purpose: the loop passes if the parser returns from each text
  // without crashing or hanging.
  for (const char* t : texts) ParseSitemap(QString::fromUtf8(t));
  const std::vector<TSitemapEntry> loose = ParseSitemap(QString::fromUtf8(texts[0]));
  // The entry is kept even though it stands outside any list and after two closing tags that match
  // nothing.
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_EQ(loose[0].Name, QStringLiteral("Loose"));
}

// Index keywords in the order of their readings, as a Japanese index is read.
TEST(HelpSitemap, IndexSortsByReading) {
  // Without a reading the field stays empty and the name itself decides the order, as for the kana
  // and Latin rows.
  auto entry = [](const char* name, const char* reading = "") {
    TSitemapEntry e;
    e.Name = QString::fromUtf8(name);
    e.Reading = QString::fromUtf8(reading);
    return e;
  };
  const struct {
    const char* name;
    std::vector<TSitemapEntry> entries;
    QStringList expected;
  } rows[] = {
      {"kana in gojuon order, hiragana and katakana alike",
       {entry("ヘルプ"), entry("いぬ"), entry("カメラ"), entry("あお"), entry("ねこ")},
       {"あお", "いぬ", "カメラ", "ねこ", "ヘルプ"}},
      {"kanji by the reading given",
       {entry("読み人", "よみびと"), entry("英文表示", "えいぶんひょうじ"), entry("巻き戻し量", "まきもどしりょう"),
        entry("起動", "きどう")},
       {"英文表示", "起動", "巻き戻し量", "読み人"}},
      {"latin before kana, ignoring case",
       {entry("キャラクタ"), entry("wave ファイル"), entry("Backup.bak"), entry("Ctrl+C")},
       {"Backup.bak", "Ctrl+C", "wave ファイル", "キャラクタ"}},
      {"numbers by value", {entry("F10 キー"), entry("F9 キー"), entry("F1 キー")}, {"F1 キー", "F9 キー", "F10 キー"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The table is const and the sort works in place, so each row is sorted as a copy.
    std::vector<TSitemapEntry> entries = row.entries;
    SortByReading(entries);
    QStringList names;
    for (const TSitemapEntry& e : entries) names << e.Name;
    // In the row of numbers F9 comes before F10, which a comparison character by character would
    // turn round, as "1" is less than "9".
    EXPECT_EQ(names, row.expected);
  }
}

// By reading, おと comes before れんしゅうきろく, so the entry with children moves to second place and takes
// them along. They are sorted among themselves, すうじ before ほぞん.
TEST(HelpSitemap, ReadingParameterAndChildrenSorted) {
  std::vector<TSitemapEntry> index = ParseSitemap(QStringLiteral(
      "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"練習記録\">"
      "<param name=\"Reading\" value=\"れんしゅうきろく\"></OBJECT>"
      "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"保存\"><param name=\"Reading\" value=\"ほぞん\"></OBJECT>"
      "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"数字\"><param name=\"Reading\" value=\"すうじ\"></OBJECT></UL>"
      "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"音\"><param name=\"Reading\" value=\"おと\"></OBJECT></UL>"));
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0].Reading, QStringLiteral("れんしゅうきろく"));
  SortByReading(index);
  EXPECT_EQ(index[0].Name, QStringLiteral("音"));
  ASSERT_EQ(index[1].Children.size(), 2u);
  EXPECT_EQ(index[1].Children[0].Name, QStringLiteral("数字"));
  EXPECT_EQ(index[1].Children[1].Name, QStringLiteral("保存"));
}

}  // namespace
