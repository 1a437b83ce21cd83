// The help file the program ships, compiled at build time from docs/help.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "history/historystore.h"
#include "statistics/statisticssettings.h"
#include "statistics/statisticswindow.h"
#include "lesson/lesson.h"
#include "main/mainreview.h"
#include "platform/help/chmfile.h"
#include "platform/help/chmviewerwindow.h"
#include "platform/help/helpsitemap.h"
#include "platform/help/helptext.h"

namespace {

// Every test gets its own freshly opened help file and its parsed contents tree. A fatal failure
// in SetUp makes gtest skip the test body, so the tests use chm without checking it for null.
class ShippedHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    chm = TChmFile::Open(QStringLiteral(VANTOLO_HELP_CHM), &error);
    ASSERT_TRUE(chm) << error.toStdString();
    const std::optional<QByteArray> hhc = chm->Read(chm->ContentsFile());
    ASSERT_TRUE(hhc);
    // toc keeps the nesting of the contents: its size counts the top-level entries only, and
    // FlattenSitemap is needed to reach the ones below them.
    toc = ParseSitemap(DecodeHelpText(*hhc));
  }
  // A path that is not in the archive gives an empty string, not a failure. The caller's own check
  // then fails, because an empty page has no title and contains none of the words looked for.
  QString Page(const QString& path) const {
    const std::optional<QByteArray> bytes = chm->Read(path);
    return bytes ? DecodeHelpText(*bytes) : QString();
  }
  std::unique_ptr<TChmFile> chm;
  std::vector<TSitemapEntry> toc;
};

TEST_F(ShippedHelpTest, EveryPageOfTheSourcesIsCompiledAndInTheContents) {
  EXPECT_EQ(chm->Title(), QStringLiteral("Vantolo ヘルプ"));
  EXPECT_EQ(chm->DefaultTopic(), QStringLiteral("/index.html"));
  QSet<QString> listed;
  for (const TSitemapEntry* e : FlattenSitemap(toc)) {
    // Contents entries are resolved against the root, so a Local of "keys.html" is listed as
    // "/keys.html".
    const THelpLink target = ResolveHelpLink(QStringLiteral("/"), e->Local());
    ASSERT_EQ(target.kind, THelpLink::Kind::Page) << e->Name.toStdString();
    EXPECT_TRUE(chm->Contains(target.Path)) << target.Path.toStdString();
    listed.insert(target.Path);
  }
  const QStringList sources = QDir(QStringLiteral(VANTOLO_HELP_SOURCE_DIR)).entryList({QStringLiteral("*.html")});
  // A wrong source folder would give an empty list and the loop below would pass without checking
  // anything, so a minimum number of pages is demanded first.
  ASSERT_GE(sources.size(), 10);
  for (const QString& name : sources) {
    // listed holds rooted paths, hence the added slash. Contains is asked for the bare name here
    // and for the rooted path above, and both forms must find the page.
    EXPECT_TRUE(listed.contains(QLatin1Char('/') + name)) << "not in the contents: " << name.toStdString();
    EXPECT_TRUE(chm->Contains(name)) << "not compiled: " << name.toStdString();
  }
}

TEST_F(ShippedHelpTest, EveryLinkPictureAndKeywordResolves) {
  for (const QString& path : chm->Files()) {
    // Only pages are walked. A picture is tested when a page refers to it, so one that no page
    // shows is not decoded here.
    if (!path.endsWith(QLatin1String(".html"))) continue;
    const QString html = Page(path);
    EXPECT_FALSE(HtmlTitle(html).isEmpty()) << path.toStdString();
    QStringList images;
    // The call returns the link targets and fills images on the way, so the picture loop has to
    // come after it. Both kinds are resolved relative to the page they stand in.
    for (const QString& link : HtmlLinkTargets(html, &images)) {
      const THelpLink target = ResolveHelpLink(path, link);
      ASSERT_EQ(target.kind, THelpLink::Kind::Page) << path.toStdString() << ": " << link.toStdString();
      ASSERT_TRUE(chm->Contains(target.Path)) << path.toStdString() << ": " << link.toStdString();
      // With the Fragment "f9" the target page must hold the literal text name="f9". An id
      // attribute or single quotes would not be found.
      if (!target.Fragment.isEmpty()) {
        EXPECT_TRUE(Page(target.Path).contains(QStringLiteral("name=\"%1\"").arg(target.Fragment)))
            << path.toStdString() << ": " << link.toStdString();
      }
    }
    for (const QString& src : images) {
      const THelpLink target = ResolveHelpLink(path, src);
      // Being present is not enough for a picture: fromData returns a null image for bytes it
      // cannot decode.
      const std::optional<QByteArray> bytes = chm->Read(target.Path);
      ASSERT_TRUE(bytes) << path.toStdString() << ": " << src.toStdString();
      EXPECT_FALSE(QImage::fromData(*bytes).isNull()) << src.toStdString();
    }
  }
  const std::optional<QByteArray> hhk = chm->Read(chm->IndexFile());
  ASSERT_TRUE(hhk);
  const std::vector<TSitemapEntry> index = ParseSitemap(DecodeHelpText(*hhk));
  // Both the count and the loop below take the top-level keywords, without flattening the tree.
  EXPECT_GE(index.size(), 30u);
  for (const TSitemapEntry& e : index)
    EXPECT_TRUE(chm->Contains(ResolveHelpLink(QStringLiteral("/"), e.Local()).Path)) << e.Name.toStdString();
}

TEST_F(ShippedHelpTest, TheKeysPageNamesEveryKeyOfTheDrill) {
  const QString keys = HtmlPlainText(Page(QStringLiteral("/keys.html")));
  // The word boundaries stop "F1" from being found inside "F10", and escaping makes the plus in
  // "Ctrl+C" a plain character. Kana are not word characters in the default mode, so "F9キー" still
  // matches "F9".
  for (const char* key : {"Enter", "Space", "F1", "F2", "Ctrl+C", "F3", "F4", "F5", "F7", "F8", "F9"})
    EXPECT_TRUE(keys.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(QString::fromUtf8(key))))))
        << key;
}

TEST_F(ShippedHelpTest, TheViewerOpensEveryContentsEntry) {
  TChmViewerWindow window;
  ASSERT_TRUE(window.OpenFile(QStringLiteral(VANTOLO_HELP_CHM)));
  window.ShowContents();
  EXPECT_EQ(window.CurrentPage(), QStringLiteral("/index.html"));
  EXPECT_EQ(window.ContentsTree->topLevelItemCount(), static_cast<int>(toc.size()));
  int opened = 0;
  // The iterator also goes down into nested items, so each entry is opened, not just the top
  // level.
  for (QTreeWidgetItemIterator it(window.ContentsTree); *it; ++it) {
    // Emitting the signal stands for the mouse click. Column 0 keeps the page path of the item
    // under UserRole.
    emit window.ContentsTree->itemClicked(*it, 0);
    EXPECT_EQ(window.CurrentPage(), (*it)->data(0, Qt::UserRole).toString()) << (*it)->text(0).toStdString();
    // A matching path says nothing about what is displayed, so the viewer's own not-found text is
    // looked for as well.
    EXPECT_FALSE(window.Page->toPlainText().contains(QStringLiteral("ページが見つかりません")));
    ++opened;
  }
  // Without this count, a tree that had lost its nested entries would pass the loop unnoticed.
  EXPECT_EQ(opened, static_cast<int>(FlattenSitemap(toc).size()));
}

// A keyword in kanji can only be put in its place by its reading.
TEST_F(ShippedHelpTest, EveryKanjiKeywordHasAKanaReading) {
  const std::optional<QByteArray> hhk = chm->Read(chm->IndexFile());
  ASSERT_TRUE(hhk);
  const QRegularExpression kanji(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
  // The whole reading must be hiragana, katakana (the range ends with the long vowel mark) or the
  // middle dot. The plus makes an empty reading fail, and so does a space or a leftover kanji.
  const QRegularExpression kana(QStringLiteral("^[\\x{3041}-\\x{3096}\\x{30A1}-\\x{30FC}・]+$"));
  const std::vector<TSitemapEntry> index = ParseSitemap(DecodeHelpText(*hhk));
  for (const TSitemapEntry* e : FlattenSitemap(index)) {
    // One kanji anywhere in the name is enough to require a reading. A name such as "F9 キー" has
    // none and is passed over.
    if (e->Name.contains(kanji)) {
      EXPECT_TRUE(kana.match(e->Reading).hasMatch()) << e->Name.toStdString() << ": " << e->Reading.toStdString();
    }
  }
}

// The help speaks of the statistics window and its files in the program's own words.
TEST_F(ShippedHelpTest, TheHelpNamesWhatTheStatisticsWindowShowsAndWrites) {
  // Text looked for in all may stand on any page, while trouble, buttons and files tie it to the
  // page where a reader would search.
  QString all;
  for (const QString& path : chm->Files())
    if (path.endsWith(QLatin1String(".html"))) all += HtmlPlainText(Page(path));
  const QString trouble = HtmlPlainText(Page(QStringLiteral("/trouble.html")));
  const QString buttons = HtmlPlainText(Page(QStringLiteral("/toolbuttons.html")));
  const QString files = HtmlPlainText(Page(QStringLiteral("/files.html")));
  const std::optional<QByteArray> hhk = chm->Read(chm->IndexFile());
  ASSERT_TRUE(hhk);
  QStringList keywords;
  const std::vector<TSitemapEntry> index = ParseSitemap(DecodeHelpText(*hhk));
  for (const TSitemapEntry* e : FlattenSitemap(index)) keywords << e->Name;
  // Messages may run over several lines parted by CR LF, and the help quotes the first: "A\r\nB"
  // is looked up as "A". A message without a break is used whole.
  auto firstLine = [](const QString& message) { return message.section(QStringLiteral("\r\n"), 0, 0); };

  EXPECT_TRUE(buttons.contains(statisticstexts::kCaption)) << "the button in the tool-button table";
  // In the page the name may stand inside a sentence, but in the keyword list a whole entry must
  // equal it.
  for (const QString& name : {QStringLiteral("History.db"), StatisticsSettingsName(), QStringLiteral("History.csv")}) {
    EXPECT_TRUE(files.contains(name)) << name.toStdString();
    EXPECT_TRUE(keywords.contains(name)) << name.toStdString();
  }
  EXPECT_TRUE(all.contains(statisticstexts::kCheckHardest));
  EXPECT_TRUE(keywords.contains(statisticstexts::kCheckHardest));
  EXPECT_TRUE(keywords.contains(statisticstexts::kCaption));
  EXPECT_TRUE(keywords.contains(QStringLiteral("F9 キー")));
  for (const QString& message :
       {historytexts::kRenamed, historytexts::kUnusable, historytexts::kWriteFailed, historytexts::kWritingAgain,
        reviewtexts::kCannotBuild, reviewtexts::kSkipped, ChangedSinceText(), statisticstexts::kSettingsFailed,
        statisticstexts::kCannotOpen, statisticstexts::kExportFailed, statisticstexts::kNoLesson,
        statisticstexts::kNothingToCheck, QStringLiteral("ヘルプファイルを開けません。"),
        QStringLiteral("ヘルプファイルがありません。")})
    EXPECT_TRUE(trouble.contains(firstLine(message))) << firstLine(message).toStdString();
  // The fix for a missing help file, for both kinds of copy.
  EXPECT_TRUE(trouble.contains(QStringLiteral("/usr/share/vantolo/Vanto.chm")));
  EXPECT_TRUE(trouble.contains(QStringLiteral("./scripts/run")));
}

}  // namespace
