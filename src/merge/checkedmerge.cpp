/*
 * Asks for an output name, reads every selected lesson file and writes the problems marked as
 * checked into one new lesson file. MergeChecked drives the run: OutputName settles the name, a
 * TCheckedCollector sorts each source into failed, without checked problems or merged, and
 * ReportLines turns those lists into the report. The collected lines stay in memory until all
 * sources are read, so the output may replace one of the sources. A default outcome, with no
 * report and no path, tells the caller that the run stopped early.
 */
#include "merge/checkedmerge.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <optional>

#include "lesson/lesson.h"
#include "shared/atomicfile.h"
#include "shared/dialogs.h"
#include "shared/messages.h"

namespace merge {

namespace {

// The same file, whatever way the two paths spell it.
bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  // canonicalFilePath resolves links but is empty for a file that does not exist, as with a new
  // output name. The absolute paths are compared then.
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return fa.absoluteFilePath() == fb.absoluteFilePath();
}

}  // namespace

// For example, "C:\docs\list.csv" is cut to "list.csv" and becomes "list.txt" with a warning.
// "a.b.txt" passes unchanged, because only the last dot counts, and ".txt" is refused for its
// empty stem. With no separator, cut stays -1 and the whole answer is the name.
TOutputName OutputName(const QString& answer) {
  qsizetype cut = -1;
  for (const QChar sep : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
    cut = std::max(cut, answer.lastIndexOf(sep));
  const QString name = answer.mid(cut + 1);
  // "." and ".." name folders, and a NUL cannot be part of a file name.
  if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0))) return {};
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot < 0 ? name : name.left(dot);
  if (stem.isEmpty()) return {};
  const QString extension = dot < 0 ? QString() : name.mid(dot);
  // Case-sensitive on purpose: ".TXT" is rewritten as well.
  if (extension == QLatin1String(".txt")) return {name, QString()};
  const QString renamed = stem + QLatin1String(".txt");
  return {renamed, kNotTextHead + renamed + kNotTextTail};
}

void TakeCheckedProblems(const textrules::Lines& lines, textrules::Lines& collected) {
  // A problem is three lines with its practice record last, so j visits 2, 5, 8 and so on. Lines
  // after the last full group are never looked at.
  for (std::size_t j = 2; j < lines.size(); j += 3) {
    if (lines[j].empty()) continue;
    const std::vector<std::string> items = textrules::SplitCommaText(lines[j]);
    // Add catches this and lists the whole source as failed. The test also protects the items[2]
    // access below.
    if (items.size() < 3) throw std::invalid_argument("practice record with fewer than three items");
    if (items[2] != "1") continue;
    collected.push_back(lines[j - 2]);
    collected.push_back(lines[j - 1]);
    collected.push_back(lines[j]);
  }
}

// Each call puts the path in exactly one of the three lists. An exception while splitting,
// checking or taking counts as a failed check and does not reach the caller.
void TCheckedCollector::Add(const QString& path, std::string_view bytes) {
  // A source gives all its checked problems or none: a fault found halfway leaves
  // nothing of it behind.
  textrules::Lines taken;
  bool ok = false;
  try {
    textrules::Lines lines = textrules::SplitLines(bytes);
    std::string errorText;  // the check's reason is not shown here
    if (CheckLessonLines(errorText, lines)) {
      TakeCheckedProblems(lines, taken);
      ok = true;
    }
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    failed_.push_back(path);
    return;
  }
  if (taken.empty()) {
    withoutChecked_.push_back(path);
    return;
  }
  merged_.push_back(path);
  collected_.reserve(collected_.size() + taken.size());
  // Lines arrive only in groups of three, which is what lets ProblemCount divide the line count by
  // 3 without a remainder.
  for (std::string& line : taken) collected_.push_back(std::move(line));
}

QStringList ReportLines(const TCheckedCollector& result, const QString& outputName, bool replacedSource) {
  QStringList lines;
  if (!result.Failed().isEmpty()) {
    lines << kFailedHead1 << kFailedHead2 << result.Failed() << QString();
  }
  if (!result.WithoutChecked().isEmpty()) {
    lines << kNoCheckedHead << result.WithoutChecked() << QString();
  }
  // The output name and the count appear only when something was merged. Six collected lines, for
  // instance, are reported as 2 problems.
  if (!result.Merged().isEmpty()) {
    lines << kMergedHead << result.Merged() << kSavedNameLabel + outputName;
    if (replacedSource) lines << kReplacedSourceNote;
    lines << QString() << kCountLabel + QString::number(result.ProblemCount());
  }
  return lines;
}

QString ReportText(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + QLatin1String("\r\n");
  return text;
}

TMergeOutcome MergeChecked(IInputBox& inputBox, IMessenger& messenger, const QString& dataFolder,
                           const QStringList& sources, const std::function<void()>& beforeReading) {
  const std::optional<QString> answer = inputBox.InputBox(kNameCaption, kNamePrompt, kDefaultName);
  if (!answer) return {};
  const TOutputName name = OutputName(*answer);
  if (name.Name.isEmpty()) {
    messenger.ShowMessage(MsgIcon::Error, kNoNameText);
    return {};
  }
  if (!name.Warning.isEmpty()) messenger.ShowMessage(MsgIcon::Warning, name.Warning);
  // The name is asked for, and its warning shown, even when no file is selected.
  if (sources.isEmpty()) return {};
  if (beforeReading) beforeReading();

  // Every source is read before the output is written, so that a source that cannot
  // be read leaves no half-merged file and the output never reads back its own lines.
  TCheckedCollector collector;
  for (const QString& path : sources) {
    std::string bytes;
    QString reason;
    if (!textrules::ReadFileBytes(path, bytes, &reason)) {
      messenger.ShowMessage(MsgIcon::Error, kMergeError + path + QLatin1String("\r\n") + reason);
      return {};
    }
    collector.Add(path, bytes);
  }

  TMergeOutcome outcome;
  bool replacedSource = false;
  // Without a checked problem nothing is written, and an existing file of that name stays as it
  // is. The report is still made, with WrittenPath empty.
  if (collector.ProblemCount() > 0) {
    QString folder = dataFolder;
    // An empty folder stays empty, since adding the slash would turn it into the root folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString outputPath = folder + name.Name;
    // The comparison is made before the write, while the paths still lead to the files that were
    // read.
    for (const QString& path : sources)
      if (SameFile(path, outputPath)) replacedSource = true;
    QString error;
    if (!atomicfile::Replace(outputPath, collector.OutputBytes(), &error)) {
      messenger.ShowMessage(MsgIcon::Error, kMergeError + outputPath + QLatin1String("\r\n") + error);
      return {};
    }
    outcome.WrittenPath = outputPath;
  }
  outcome.Report = ReportLines(collector, name.Name, replacedSource);
  return outcome;
}

}  // namespace merge
