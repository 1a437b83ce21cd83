#pragma once
// Gathering the checked problems of several lesson files into one new lesson file:
// the output name rules, the collection of problems whose check mark is set, the
// report and the run that asks, reads, writes and reports.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>

#include "shared/textrules.h"

class IInputBox;
class IMessenger;

namespace merge {

// The input box that asks for the output name.
inline const QString kNameCaption = QStringLiteral("ファイル名を入力");
inline const QString kNamePrompt = QStringLiteral("保存するファイル名を入力");
inline const QString kDefaultName = QStringLiteral("Checked.txt");

inline const QString kNoNameText = QStringLiteral("ファイル名がありません。\r\n処理を中止します。");
inline const QString kNotTextHead = QStringLiteral("保存するファイルはテキストファイルでなければなりません。\r\n");
inline const QString kNotTextTail = QStringLiteral(" として保存されます。");
inline const QString kMergeError = QStringLiteral("ファイルマージのエラー\r\n");

// Report headings.
inline const QString kFailedHead1 = QStringLiteral("以下のファイルからは抽出できませんでした。");
inline const QString kFailedHead2 = QStringLiteral("付属のエディタで書式チェックを行ってください。");
inline const QString kNoCheckedHead = QStringLiteral("チェックされた問題がありませんでした。");
inline const QString kMergedHead = QStringLiteral("マージできたファイル");
inline const QString kSavedNameLabel = QStringLiteral("保存したファイル名　");
inline const QString kCountLabel = QStringLiteral("問題数　");
inline const QString kReplacedSourceNote =
    QStringLiteral("このファイルは選択したファイルのひとつで、問題を抽出したあとで置き換えました。");

// The output name made from the learner's answer.
struct TOutputName {
  QString Name;     // the file name to write; empty when the answer is refused
  QString Warning;  // the warning shown before the run goes on; empty when none
};

// Keeps the file-name part of the answer (after the last "/", "\" or ":"), refuses a
// name without a stem (and "." or ".."), and gives any other extension than exactly
// ".txt" the extension ".txt" with the warning that names the new name.
TOutputName OutputName(const QString& answer);

// Collects, source by source, every problem whose practice record is non-empty and
// has "1" as its third item, with its three lines unchanged.
class TCheckedCollector {
 public:
  // Checks the lines of one source and takes its checked problems. A source that
  // fails the check is listed as failed and gives nothing; one that gives nothing is
  // listed as having no checked problem; the others as merged.
  void Add(const QString& path, std::string_view bytes);

  const textrules::Lines& Collected() const { return collected_; }
  std::size_t ProblemCount() const { return collected_.size() / 3; }
  const QStringList& Merged() const { return merged_; }
  const QStringList& WithoutChecked() const { return withoutChecked_; }
  const QStringList& Failed() const { return failed_; }

  // The lesson file of the collected problems: each line followed by CR LF.
  std::string OutputBytes() const { return textrules::JoinLinesCrLf(collected_); }

 private:
  textrules::Lines collected_;
  QStringList merged_, withoutChecked_, failed_;
};

// Appends the checked problems of lines (already checked and padded) to collected.
void TakeCheckedProblems(const textrules::Lines& lines, textrules::Lines& collected);

// The lines of the report: failed files and files without checked problems, each
// section closed by an empty line, then the merged files with the output name and the
// problem count. replacedSource adds the note that the output was one of the sources.
QStringList ReportLines(const TCheckedCollector& result, const QString& outputName, bool replacedSource);

// The report as the memo holds it: every line followed by CR LF.
QString ReportText(const QStringList& lines);

// What a run left behind.
struct TMergeOutcome {
  QStringList Report;   // the report lines; empty when the run stopped before reporting
  QString WrittenPath;  // the output file when it was written; empty when not
};

// The whole run: asks for the output name, applies the name rules, reads every
// source in order (an unreadable one ends the run with the error box), collects the
// checked problems and, when there are any, writes them once to dataFolder + name
// through the atomic replace (a failed write gives the error box and no report).
// sources are full paths in list order; nothing happens after the name when empty.
// beforeReading (when set) runs once the name is settled, just before the first read.
TMergeOutcome MergeChecked(IInputBox& inputBox, IMessenger& messenger, const QString& dataFolder,
                           const QStringList& sources, const std::function<void()>& beforeReading = {});

}  // namespace merge
