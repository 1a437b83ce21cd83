#include "browser/browsercore.h"

#include <QDirIterator>
#include <QFileInfo>

void ScanFolder(const QString& folder, TEntryList& entries, bool withDetails) {
  entries.clear();
  // Hidden and system entries are asked for so that the filter below alone decides;
  // broken links and special files are entries of the folder as well.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    QString name = info.fileName();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) continue;
    TFileEntry entry;
    entry.Name = std::move(name);
    if (withDetails) {
      entry.Size = info.isDir() ? 0 : info.size();
      entry.LastWrite = info.lastModified();
    }
    entries.push_back(std::move(entry));
  }
}

bool IsTextFileName(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || name.size() - dot != 4) return false;
  static constexpr char16_t kExt[] = u".txt";
  for (qsizetype i = 0; i < 4; ++i) {
    char16_t c = name[dot + i].unicode();
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kExt[i]) return false;
  }
  return true;
}

bool IsShellFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool IsDataFolderCaption(const QString& caption) {
  static const QString kCaptions[] = {
      QStringLiteral("Vanto"), QStringLiteral("ヘルプ"), QStringLiteral("エディタ"),
      QStringLiteral("設定オプション"), QStringLiteral("バージョン情報")};
  for (const QString& c : kCaptions)
    if (caption == c) return true;
  return false;
}

namespace {
QString WithoutTrailingSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder.left(folder.size() - 1) : folder;
}
}  // namespace

QString NodeToFolderPath(const QString& appDir, const QStringList& nodePath) {
  if (nodePath.isEmpty() || IsDataFolderCaption(nodePath.last())) return WithoutTrailingSeparator(appDir);
  QString path = appDir;
  for (qsizetype i = 1; i < nodePath.size(); ++i) {
    if (i > 1) path += QLatin1Char('/');
    path += nodePath[i];
  }
  return WithoutTrailingSeparator(path);
}

QString ItemPath(TItemPathRule rule, const QString& appDir, const QStringList& nodePath,
                 const QString& itemCaption) {
  if (rule == TItemPathRule::NodeFolder)
    return NodeToFolderPath(appDir, nodePath) + QLatin1Char('/') + itemCaption;
  if (nodePath.size() <= 1) return appDir + itemCaption;
  return appDir + nodePath.last() + QLatin1Char('/') + itemCaption;
}

namespace {
// The time with seconds as the locale writes it: the locale's short time format with the
// seconds added after the minutes (the form most locales use for a time with seconds).
// Qt's own long time format would add a time-zone name and, in some locales, unit words.
QString TimeWithSecondsFormat(const QLocale& locale) {
  const QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
  bool quoted = false;
  for (qsizetype i = 0; i < shortFormat.size(); ++i) {
    const QChar c = shortFormat[i];
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char('s')) return shortFormat;  // already has seconds
  }
  quoted = false;
  for (qsizetype i = 0; i + 1 < shortFormat.size(); ++i) {
    const QChar c = shortFormat[i];
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || c != QLatin1Char('m') || shortFormat[i + 1] != QLatin1Char('m')) continue;
    const QChar separator = i > 0 && !shortFormat[i - 1].isLetter() ? shortFormat[i - 1] : QLatin1Char(':');
    return shortFormat.left(i + 2) + separator + QStringLiteral("ss") + shortFormat.mid(i + 2);
  }
  // No minutes to follow: the long format without its time-zone name.
  QString out;
  quoted = false;
  for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    out += c;
  }
  return out.trimmed();
}
}  // namespace

QString FileTimeText(const QDateTime& lastWrite, const QLocale& locale) {
  if (!lastWrite.isValid()) return QString();
  const QDateTime local = lastWrite.toLocalTime();
  QTime t = local.time();
  t = QTime(t.hour(), t.minute(), t.second() - t.second() % 2);
  return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(t, TimeWithSecondsFormat(locale));
}
