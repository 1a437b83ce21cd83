#include <gtest/gtest.h>

#include "platform/help/helpsitemap.h"

namespace {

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
  EXPECT_EQ(Names(toc), QStringLiteral("はじめに Write(Keys(Deep) A & B) Heading"));
  EXPECT_EQ(toc[1].Children[0].Children[0].Local(), QStringLiteral("deep.html"));
  EXPECT_EQ(toc[1].Children[1].Local(), QStringLiteral("a&b.html#x"));
  EXPECT_TRUE(toc[2].Locals.isEmpty());
  EXPECT_EQ(FlattenSitemap(toc).size(), 6u);
}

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
  for (const char* t : texts) ParseSitemap(QString::fromUtf8(t));
  const std::vector<TSitemapEntry> loose = ParseSitemap(QString::fromUtf8(texts[0]));
  ASSERT_EQ(loose.size(), 1u);
  EXPECT_EQ(loose[0].Name, QStringLiteral("Loose"));
}

}  // namespace
