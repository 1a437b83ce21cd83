/*
 * Checks the text search over three small pages that are added in memory, without any help file.
 * Each test sends a query through Find and compares the paths in the order returned, so the
 * ranking is checked along with the matches.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/help/helpsearch.h"

namespace {

class HelpSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    search.AddPage(QStringLiteral("/keys.html"), QStringLiteral("キー操作"),
                   QStringLiteral("F5 キーでチェックマークを付けます。F7 で前の問題、F8 で次の問題。"));
    search.AddPage(QStringLiteral("/hints.html"), QStringLiteral("ヒントとチェックマーク"),
                   QStringLiteral("ＣＨＥＣＫ は英語です。チェックマークは F5 で。"));
    search.AddPage(QStringLiteral("/merge.html"), QStringLiteral("チェックマージ"),
                   QStringLiteral("Check marks are gathered."));
  }
  QStringList Paths(const QString& query) const {
    QStringList out;
    for (const THelpHit& h : search.Find(query)) out << h.Path;
    return out;
  }
  THelpSearch search;
};

TEST_F(HelpSearchTest, EveryWordMustOccur) {
  EXPECT_EQ(Paths(QStringLiteral("F7")), QStringList({QStringLiteral("/keys.html")}));
  EXPECT_EQ(Paths(QStringLiteral("F5 F8")), QStringList({QStringLiteral("/keys.html")}));
  EXPECT_TRUE(Paths(QStringLiteral("F5 banana")).isEmpty());
  // A query of blanks holds no words and finds nothing, rather than matching every page.
  EXPECT_TRUE(Paths(QStringLiteral("   ")).isEmpty());
}

TEST_F(HelpSearchTest, CaseAndWidthAreIgnored) {
  // Full-width letters and the ideographic blank fold to their plain forms.
  EXPECT_EQ(Paths(QStringLiteral("check")), QStringList({QStringLiteral("/hints.html"), QStringLiteral("/merge.html")}));
  EXPECT_EQ(Paths(QStringLiteral("ｆ５　ｆ８")), QStringList({QStringLiteral("/keys.html")}));
}

TEST_F(HelpSearchTest, TitleHitsRankFirstAndExcerptShowsTheHit) {
  // The title チェックマージ differs from the query in its last characters, so /merge.html is not a hit.
  const std::vector<THelpHit> hits = search.Find(QStringLiteral("チェックマーク"));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].Path, QStringLiteral("/hints.html"));  // in its title
  EXPECT_EQ(hits[1].Path, QStringLiteral("/keys.html"));
  EXPECT_TRUE(hits[1].Excerpt.contains(QStringLiteral("チェックマーク"))) << hits[1].Excerpt.toStdString();
  // Each page has the word once in its text, and /hints.html has it in the title as well, which
  // gives it the higher count.
  EXPECT_GT(hits[0].Hits, hits[1].Hits);
}

}  // namespace
