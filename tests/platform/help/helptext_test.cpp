/*
 * Checks the functions that turn the raw bytes of a help page into text and decide what may be
 * shown or followed. They cover decoding, plain text and title, removal of active content, the
 * links and images of a page, and where a link leads. Each test passes in literal input and
 * compares the result, with no window or help file involved.
 */
#include <gtest/gtest.h>

#include "platform/help/helptext.h"

namespace {

// The second sample starts with 0x83, which in UTF-8 can only continue a character, so the decoder
// has to fall back to code page 932.
TEST(HelpText, DecodesUtf8AndCodePage932) {
  EXPECT_EQ(DecodeHelpText(QByteArray("\xe3\x83\x98\xe3\x83\xab\xe3\x83\x97")), QStringLiteral("ヘルプ"));
  // "ヘルプ" in code page 932: not valid UTF-8, no charset named.
  EXPECT_EQ(DecodeHelpText(QByteArray("\x83\x77\x83\x8b\x83\x76")), QStringLiteral("ヘルプ"));
}

TEST(HelpText, PlainTextLeavesOutMarkupScriptsAndStyles) {
  const QString html = QStringLiteral(
      "<html><head><title>T</title><style>p{color:red}</style></head><body>"
      "<p>A &amp; B&nbsp;C &#x41;&#66;</p><!-- hidden --><script>var x = 'SCRIPT';</script>"
      "<p>\n  次の\tページ</p></body></html>");
  // &#x41; and &#66; become "A" and "B", and &nbsp; becomes an ordinary blank. Runs of line
  // breaks, tabs and blanks shrink to one blank, and the title is not part of the text.
  EXPECT_EQ(HtmlPlainText(html), QStringLiteral("A & B C AB 次の ページ"));
  EXPECT_EQ(HtmlTitle(html), QStringLiteral("T"));
}

TEST(HelpText, ActiveContentIsRemoved) {
  const QString html = QStringLiteral(
      "<p onclick=\"run()\" class=a>x</p><SCRIPT type=text/javascript>alert(1)</SCRIPT>"
      "<object data=a.swf><param name=x></object><iframe src=\"http://example.org\"></iframe><img src=a.png onerror='f()'>");
  const QString cleaned = RemoveActiveContent(html);
  for (const char* gone : {"onclick", "alert", "object", "iframe", "onerror", "example.org"})
    EXPECT_FALSE(cleaned.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone;
  // Only the event attribute is cut from a tag, so the picture and the class of the paragraph
  // remain.
  EXPECT_TRUE(cleaned.contains(QLatin1String("<img src=a.png")));
  EXPECT_TRUE(cleaned.contains(QLatin1String("class=a>x</p>")));
}

TEST(HelpText, LinksAndImagesOfAPage) {
  QStringList images;
  const QStringList links = HtmlLinkTargets(
      QStringLiteral("<a href=\"a.html\">a</a><A HREF='b.html#x'>b</A><a name=\"n\">n</a><img src=p.png>"
                     "<a href=\"c.html?x=1&amp;y=2\">c</a><script><a href=\"s.html\"></script>"),
      &images);
  // The anchor with only a name and the link inside the script are not listed, and &amp; in a
  // target is decoded to a plain ampersand.
  EXPECT_EQ(links, QStringList({QStringLiteral("a.html"), QStringLiteral("b.html#x"), QStringLiteral("c.html?x=1&y=2")}));
  EXPECT_EQ(images, QStringList({QStringLiteral("p.png")}));
}

TEST(HelpText, WhereLinksLead) {
  struct Row {
    const char* name;
    const char* from;
    const char* link;
    THelpLink::Kind kind;
    const char* path;
    const char* fragment;
  };
  using K = THelpLink::Kind;
  // A path is resolved against the folder of the page it stands on. For "../../b.html" on /a.html
  // there is no folder left to climb, so the result is /b.html. A page named without a leading
  // slash after "::" gets one.
  const Row rows[] = {
      {"same folder", "/index.html", "keys.html", K::Page, "/keys.html", ""},
      {"anchor", "/index.html", "hints.html#check", K::Page, "/hints.html", "check"},
      {"anchor only", "/sub/a.html", "#top", K::Page, "/sub/a.html", "top"},
      {"sub folder", "/index.html", "sub/a.html", K::Page, "/sub/a.html", ""},
      {"parent folder", "/sub/a.html", "../b.html", K::Page, "/b.html", ""},
      {"above the root stays inside", "/a.html", "../../b.html", K::Page, "/b.html", ""},
      {"absolute", "/sub/a.html", "/c.html", K::Page, "/c.html", ""},
      {"by file name", "/a.html", "ms-its:Vanto.chm::/sub/b.html", K::Page, "/sub/b.html", ""},
      {"by store name", "/a.html", "mk:@MSITStore:Vanto.chm::b.html#x", K::Page, "/b.html", "x"},
      {"already resolved", "/a.html", "chm:/sub/b.html", K::Page, "/sub/b.html", ""},
      {"web", "/a.html", "https://example.org/x", K::External, "", ""},
      {"mail", "/a.html", "mailto:someone@example.org", K::External, "", ""},
      {"local file", "/a.html", "file:///etc/passwd", K::Ignored, "", ""},
      {"script", "/a.html", "javascript:alert(1)", K::Ignored, "", ""},
      {"help file without page", "/a.html", "ms-its:Vanto.chm", K::Ignored, "", ""},
      {"empty", "/a.html", "", K::Ignored, "", ""},
  };
  for (const Row& r : rows) {
    const THelpLink link = ResolveHelpLink(QString::fromUtf8(r.from), QString::fromUtf8(r.link));
    EXPECT_EQ(link.kind, r.kind) << r.name;
    EXPECT_EQ(link.Path, QString::fromUtf8(r.path)) << r.name;
    EXPECT_EQ(link.Fragment, QString::fromUtf8(r.fragment)) << r.name;
    // The address is compared only for links that go outside, which must keep it exactly as
    // written.
    if (r.kind == K::External) {
      EXPECT_EQ(link.Url, QString::fromUtf8(r.link)) << r.name;
    }
  }
}

}  // namespace
