/*
 * Treats help pages as text and takes them apart with regular expressions, without building a
 * document tree. Bytes are decoded first; plain text, title and link targets are then drawn from
 * the decoded page. Entities are decoded only after the tags have been matched, so that an escaped
 * "<" is never taken for markup. ResolveHelpLink finally sorts a single link target into page,
 * external or ignored.
 */
#include "platform/help/helptext.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include "shared/codepage.h"

QString DecodeHelpText(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
  // next call. hasError tells something only after the decoding has run.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder named = QStringDecoder::decoderForHtml(bytes);
  // The bytes are known not to be valid UTF-8 here, so that answer is disregarded and the code
  // page is used.
  if (named.isValid() && named.name() != QLatin1String("UTF-8")) return named(bytes);
  return codepage::ToUnicode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString RemoveActiveContent(const QString& html) {
  // The \1 ends a block at the closing tag of the same name; without such a tag the match runs to
  // the end of the text.
  static const QRegularExpression blocks(
      QStringLiteral("<(script|object|embed|applet|iframe)\\b.*?(</\\1\\s*>|$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression single(QStringLiteral("<(script|object|embed|applet|iframe)\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression events(QStringLiteral("\\son[a-z]+\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
  QString out = html;
  out.remove(blocks);
  out.remove(single);
  out.remove(events);
  return out;
}

QString DecodeEntities(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  // The digit limits keep the number within a uint. What does not match, such as a lone "&" or a
  // name without its semicolon, is copied unchanged.
  static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);"));
  QString out;
  qsizetype last = 0;
  for (auto it = entity.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Copies the stretch since the previous match. In "a&lt;b" the match covers 1 to 4: "a" is
    // copied, "<" added, last becomes 5 and "b" follows after the loop. Replaced text is not
    // scanned again, so "&amp;lt;" becomes "&lt;".
    out += QStringView(text).mid(last, m.capturedStart() - last);
    const QString name = m.captured(1);
    QString repl;
    if (name.startsWith(QLatin1Char('#'))) {
      bool ok = false;
      const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
      const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
      // Zero, surrogates and values beyond Unicode leave repl empty, so the reference vanishes; an
      // unknown name, in contrast, stays as written.
      if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
        const char32_t c = code;
        repl = QString::fromUcs4(&c, 1);
      }
    } else {
      static const QHash<QString, QString> named{
          {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
          {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
          {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))},
          {QStringLiteral("copy"), QString(QChar(0xA9))}};
      repl = named.value(name.toLower(), m.captured(0));
    }
    out += repl;
    last = m.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out;
}

QString HtmlPlainText(const QString& html) {
  static const QRegularExpression hidden(
      QStringLiteral("<!--.*?-->|<(script|style|head)\\b.*?(</\\1\\s*>|$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QString text = html;
  text.remove(hidden);
  // A tag becomes a blank rather than nothing, so that "one<br>two" stays two words. This must
  // precede the decoding of entities, or an escaped "&lt;b&gt;" would be lost as a tag.
  text.replace(tags, QStringLiteral(" "));
  text = DecodeEntities(text);
  text.replace(QChar(0xA0), QLatin1Char(' '));
  return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

QString HtmlTitle(const QString& html) {
  static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title\\s*>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = title.match(html);
  // Only the inside of the element is passed on, since HtmlPlainText drops a whole head, title
  // included.
  return m.hasMatch() ? HtmlPlainText(m.captured(1)) : QString();
}

QStringList HtmlLinkTargets(const QString& html, QStringList* images) {
  static const QRegularExpression tag(QStringLiteral("<(a|img)\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression attr(QStringLiteral("\\b(href|src)\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
  QStringList links;
  for (auto it = tag.globalMatch(RemoveActiveContent(html)); it.hasNext();) {
    const QRegularExpressionMatch t = it.next();
    const bool isImage = t.captured(1).compare(QLatin1String("img"), Qt::CaseInsensitive) == 0;
    for (auto a = attr.globalMatch(t.captured(2)); a.hasNext();) {
      const QRegularExpressionMatch m = a.next();
      const bool isSrc = m.captured(1).compare(QLatin1String("src"), Qt::CaseInsensitive) == 0;
      // Keeps href for <a> and src for <img>; the opposite pairs are skipped.
      if (isSrc != isImage) continue;
      // One of the three groups holds the value, by its kind of quoting, and the other two are
      // empty, so joining them gives the value without quotes.
      QString value = m.captured(3) + m.captured(4) + m.captured(5);
      value = DecodeEntities(value);
      if (isImage) {
        if (images) images->push_back(value);
      } else {
        links.push_back(value);
      }
    }
  }
  return links;
}

THelpLink ResolveHelpLink(const QString& fromPage, const QString& link) {
  THelpLink result;
  QString target = link.trimmed();
  if (target.isEmpty()) return result;
  // A link into a help file by name: whatever stands after "::" is the page.
  const qsizetype inFile = target.indexOf(QLatin1String("::"));
  const QString lower = target.toLower();
  if (lower.startsWith(QLatin1String("ms-its:")) || lower.startsWith(QLatin1String("mk:@msitstore:")) ||
      lower.startsWith(QLatin1String("its:"))) {
    // Without "::" no page is named, and the link keeps the default kind, Ignored.
    if (inFile < 0) return result;
    target = target.mid(inFile + 2);
    if (!target.startsWith(QLatin1Char('/'))) target.prepend(QLatin1Char('/'));
  }
  const QUrl url(target);
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
    result.kind = THelpLink::Kind::External;
    result.Url = target;
    return result;
  }
  if (!scheme.isEmpty() && scheme != QLatin1String("chm")) return result;
  // The leading slash gives relative links a root to resolve against. From "/dir/a.html",
  // "b.html#x" leads to Path "/dir/b.html" with Fragment "x", and "../c.html" to "/c.html".
  const QUrl base(QStringLiteral("chm:") + (fromPage.startsWith(QLatin1Char('/')) ? fromPage : QLatin1Char('/') + fromPage));
  // The scheme is taken off because a link that has one would count as absolute and not be
  // resolved against the page.
  const QUrl resolved = base.resolved(QUrl(url.toString(QUrl::RemoveScheme)));
  // path() decodes percent escapes: "%20" in a link is a blank in Path.
  result.Path = resolved.path();
  if (result.Path.isEmpty()) result.Path = base.path();
  result.Fragment = resolved.fragment();
  result.kind = THelpLink::Kind::Page;
  return result;
}
