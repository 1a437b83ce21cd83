#pragma once
// Text of help pages: decoding, the plain text of a page, its title, its links and
// where a link leads inside the help file.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Bytes of a page, contents or index file as text: UTF-8 when they are valid UTF-8,
// else the charset a page names, else code page 932.
QString DecodeHelpText(const QByteArray& bytes);
// The page without its scripts, event attributes and embedded objects: nothing of a
// page ever runs in the viewer.
QString RemoveActiveContent(const QString& html);
// The text a reader sees: no tags, no scripts or styles, entities decoded, blanks folded.
QString HtmlPlainText(const QString& html);
// The text of <title>, or empty.
QString HtmlTitle(const QString& html);
// Every href of <a> and src of <img> in page order.
QStringList HtmlLinkTargets(const QString& html, QStringList* images = nullptr);
// Entities of attribute values and text: &amp; &lt; &gt; &quot; &apos; &nbsp; &#n; &#xh;.
QString DecodeEntities(const QString& text);

// Where a link of a page leads.
struct THelpLink {
  enum class Kind { Page, External, Ignored };
  Kind kind = Kind::Ignored;
  QString Path;      // Page: the object path inside the help file ("/dir/page.html")
  QString Fragment;  // Page: the anchor, without "#"
  QString Url;       // External: the address as written
};
// Resolves a link written in the page at fromPage (an object path). Links into the
// same help file ("ms-its:Vanto.chm::/page.html" and the like) are pages too;
// http, https and mailto are external; anything else (file:, javascript:) is ignored.
THelpLink ResolveHelpLink(const QString& fromPage, const QString& link);
