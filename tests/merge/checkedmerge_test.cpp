// The merge run without widgets: the output name rules, which problems are taken,
// the report and the bytes written, from small lesson files in a temporary folder.

#include "merge/checkedmerge.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/atomicfile.h"
#include "support/fake_dialogs.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

namespace {

// Japanese lines in code page 932: "あ", "い", "う", "え", "お" and a digit.
std::string Ja(int n) {
  // Picked by n % 5, so Ja(1) and Ja(6) would share a kana; the number added behind it is what
  // keeps the lines of different problems apart.
  static const char* const kana[] = {"\x82\xA0", "\x82\xA2", "\x82\xA4", "\x82\xA6", "\x82\xA8"};
  return std::string(kana[n % 5]) + std::to_string(n);
}
std::string En(int n) { return "Sentence " + std::to_string(n) + "."; }
// One problem, each line followed by CR LF.
std::string P(int n, const std::string& record) { return Ja(n) + "\r\n" + En(n) + "\r\n" + record + "\r\n"; }

// Texts of the report and the messages, written out as the learner reads them.
const QString kWarnHard = QStringLiteral("保存するファイルはテキストファイルでなければなりません。\r\nHard.txt として保存されます。");

struct TFile {
  QString Name;
  std::string Bytes;
};

// One row for MergeTable: the files on disk, what the user selects and types, then the expected
// boxes, output file and report. An empty Messages or Report is checked too: it means that no box
// was shown or no report came back.
struct TCase {
  const char* Name;
  std::vector<TFile> Files;
  QStringList Selected;           // names below the data folder, in list order
  std::optional<QString> Answer;  // nullopt: the input box is cancelled
  std::vector<std::pair<MsgIcon, QString>> Messages;
  QString Written;                // name of the file written in the data folder; empty when none
  std::string WrittenBytes;
  QStringList Report;             // "@name" stands for the full path of a file
};

std::ostream& operator<<(std::ostream& os, const TCase& c) { return os << c.Name; }

// An earlier output with problem 9, a number no other file in the table uses. Its third figure is
// 1, so reading it as a source or appending to it would bring problem 9 into the new output.
const std::string kOld = P(9, "0,0,1,0,0");

const TCase kCases[] = {
    {"DefaultNameReplacesAnEarlierChecked",
     {{"Checked.txt", kOld}, {"a.txt", P(1, "0,0,1,0,0") + P(2, "0,0,0,0,0")}},
     {"a.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "Checked.txt",
     P(1, "0,0,1,0,0"),
     {"マージできたファイル", "@a.txt", "保存したファイル名　Checked.txt", "", "問題数　1"}},
    {"CapitalExtensionWarnsAndIsWrittenAsTxt",
     {{"a.txt", P(1, "0,0,1,0,0")}},
     {"a.txt"},
     QStringLiteral("Hard.TXT"),
     {{MsgIcon::Warning, kWarnHard}},
     "Hard.txt",
     P(1, "0,0,1,0,0"),
     {"マージできたファイル", "@a.txt", "保存したファイル名　Hard.txt", "", "問題数　1"}},
    {"NameWithoutExtensionGetsTxt",
     {{"a.txt", P(1, "0,0,1,0,0")}},
     {"a.txt"},
     QStringLiteral("Hard"),
     {{MsgIcon::Warning, kWarnHard}},
     "Hard.txt",
     P(1, "0,0,1,0,0"),
     {"マージできたファイル", "@a.txt", "保存したファイル名　Hard.txt", "", "問題数　1"}},
    {"FolderAndDrivePartAreCut",
     {{"a.txt", P(1, "0,0,1,0,0")}},
     {"a.txt"},
     QStringLiteral("C:\\lessons/../Hard.txt"),
     {},
     "Hard.txt",
     P(1, "0,0,1,0,0"),
     {"マージできたファイル", "@a.txt", "保存したファイル名　Hard.txt", "", "問題数　1"}},
    {"FirstFileTwoCheckedSecondNone",
     {{"a.txt", P(1, "0,0,1,0,0") + P(2, "") + P(3, "5,2,1,0,0")}, {"sub/b.txt", P(4, "0,0,0,0,0") + P(5, "")}},
     {"a.txt", "sub/b.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "Checked.txt",
     P(1, "0,0,1,0,0") + P(3, "5,2,1,0,0"),
     {"チェックされた問題がありませんでした。", "@sub/b.txt", "", "マージできたファイル", "@a.txt",
      "保存したファイル名　Checked.txt", "", "問題数　2"}},
    {"OnlyAThirdFigureOfExactlyOneIsTaken",
     {{"a.txt", P(1, "") + P(2, "0,0,1,0,0") + P(3, "0,0,2,0,0") + P(4, "0,0,01,0,0") + P(5, "7, 3, 1, -4, 9")}},
     {"a.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "Checked.txt",
     P(2, "0,0,1,0,0") + P(5, "7, 3, 1, -4, 9"),
     {"マージできたファイル", "@a.txt", "保存したファイル名　Checked.txt", "", "問題数　2"}},
    {"LinesAreCopiedUnchangedAndRejoinedWithCrLf",
     {{"a.txt", "\x82\xA0 \r" + std::string("\xB1\xB2 half kana ") + "\n0 0 1 0 0"}},
     {"a.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "Checked.txt",
     "\x82\xA0 \r\n\xB1\xB2 half kana \r\n0 0 1 0 0\r\n",
     {"マージできたファイル", "@a.txt", "保存したファイル名　Checked.txt", "", "問題数　1"}},
    {"LastProblemOfAShortFileIsStillExamined",
     // Five lines: the second problem has no record line and is padded; trailing
     // empty lines of the first file are dropped, not taken as a problem.
     {{"a.txt", P(1, "0,0,1,0,0") + "\r\n\r\n"}, {"b.txt", P(2, "0,0,1,0,0") + Ja(3) + "\r\n" + En(3)}},
     {"a.txt", "b.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "Checked.txt",
     P(1, "0,0,1,0,0") + P(2, "0,0,1,0,0"),
     {"マージできたファイル", "@a.txt", "@b.txt", "保存したファイル名　Checked.txt", "", "問題数　2"}},
    {"FileWithFormatErrorIsListedWhileOthersMerge",
     {{"a.txt", P(1, "0,0,1,0,0")},
      {"bad.txt", P(2, "0,0,1,0,0") + Ja(3) + "\r\n\x82\xA0 not English\r\n0,0,1,0,0\r\n"},
      {"c.txt", P(4, "0,0,1,0")},
      {"d.txt", P(5, "0,0,0,0,0")}},
     {"a.txt", "bad.txt", "c.txt", "d.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "Checked.txt",
     P(1, "0,0,1,0,0"),
     {"以下のファイルからは抽出できませんでした。", "付属のエディタで書式チェックを行ってください。", "@bad.txt",
      "@c.txt", "", "チェックされた問題がありませんでした。", "@d.txt", "", "マージできたファイル", "@a.txt",
      "保存したファイル名　Checked.txt", "", "問題数　1"}},
    {"OutputThatIsASourceIsReadBeforeItIsReplaced",
     // Listed after a file that gives problems: it is read as it was, never as this run wrote it.
     {{"Checked.txt", P(1, "0,0,1,0,0") + P(2, "0,0,0,0,0")}, {"a.txt", P(3, "0,0,1,0,0")}},
     {"a.txt", "Checked.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "Checked.txt",
     P(3, "0,0,1,0,0") + P(1, "0,0,1,0,0"),
     {"マージできたファイル", "@a.txt", "@Checked.txt", "保存したファイル名　Checked.txt",
      "このファイルは選択したファイルのひとつで、問題を抽出したあとで置き換えました。", "", "問題数　2"}},
    {"NoCheckedProblemWritesNothing",
     {{"Checked.txt", kOld}, {"a.txt", P(1, "0,0,0,0,0")}},
     {"a.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "",
     "",
     {"チェックされた問題がありませんでした。", "@a.txt", ""}},
    {"OnlyFailedFilesGiveTheFailureSection",
     {{"a.txt", ""}},
     {"a.txt"},
     QStringLiteral("Checked.txt"),
     {},
     "",
     "",
     {"以下のファイルからは抽出できませんでした。", "付属のエディタで書式チェックを行ってください。", "@a.txt", ""}},
    {"CancelledInputBoxDoesNothing",
     {{"a.txt", P(1, "0,0,1,0,0")}},
     {"a.txt"},
     std::nullopt,
     {},
     "",
     "",
     {}},
    {"EmptyNameIsRefused",
     {{"a.txt", P(1, "0,0,1,0,0")}},
     {"a.txt"},
     QStringLiteral(""),
     {{MsgIcon::Error, "ファイル名がありません。\r\n処理を中止します。"}},
     "",
     "",
     {}},
    {"NameOfOnlyAnExtensionIsRefused",
     {{"a.txt", P(1, "0,0,1,0,0")}},
     {"a.txt"},
     QStringLiteral("sub/.txt"),
     {{MsgIcon::Error, "ファイル名がありません。\r\n処理を中止します。"}},
     "",
     "",
     {}},
    {"NoFileSelectedStopsSilentlyAfterTheWarning",
     {{"a.txt", P(1, "0,0,1,0,0")}},
     {},
     QStringLiteral("Hard.doc"),
     {{MsgIcon::Warning, kWarnHard}},
     "",
     "",
     {}},
};

class MergeTable : public ::testing::TestWithParam<TCase> {};

TEST_P(MergeTable, Run) {
  const TCase& c = GetParam();
  TempDataFolder folder;
  for (const TFile& f : c.Files) folder.write(f.Name, f.Bytes);
  QStringList sources;
  for (const QString& name : c.Selected) sources << folder.file(name);
  TScriptedInputBox inputBox;
  // One scripted answer, as the run is expected to ask once; nullopt goes in as it is and plays
  // the Cancel button.
  inputBox.answers.push_back(c.Answer);
  TRecordingMessenger messenger;

  const merge::TMergeOutcome outcome =
      merge::MergeChecked(inputBox, messenger, folder.path() + QLatin1Char('/'), sources);

  // Comparing with a list of one also checks that the box opened exactly once, even in the row
  // where no file is selected: the name is asked before an empty selection ends the run.
  ASSERT_EQ(inputBox.captions, QStringList{QStringLiteral("ファイル名を入力")});
  EXPECT_EQ(inputBox.prompts, QStringList{QStringLiteral("保存するファイル名を入力")});
  EXPECT_EQ(inputBox.initials, QStringList{QStringLiteral("Checked.txt")});
  // This has to stop the test on a mismatch, because the loop below uses the expected count to
  // index the recorded messages.
  ASSERT_EQ(messenger.texts.size(), static_cast<qsizetype>(c.Messages.size()));
  for (std::size_t i = 0; i < c.Messages.size(); ++i) {
    EXPECT_EQ(messenger.icons[i], c.Messages[i].first);
    EXPECT_EQ(messenger.texts[static_cast<qsizetype>(i)], c.Messages[i].second);
  }
  QStringList report;
  // The temporary path is known only at run time, so "@sub/b.txt" loses its first character and
  // becomes the full path, while lines such as the saved name stay literal.
  for (const QString& line : c.Report) report << (line.startsWith(QLatin1Char('@')) ? folder.file(line.mid(1)) : line);
  EXPECT_EQ(outcome.Report, report);
  if (c.Written.isEmpty()) {
    EXPECT_TRUE(outcome.WrittenPath.isEmpty());
  } else {
    EXPECT_EQ(outcome.WrittenPath, folder.file(c.Written));
    EXPECT_EQ(folder.read(c.Written), c.WrittenBytes);
  }
  // Nothing else appears in the data folder, and the sources stay as they were.
  QStringList expected;
  // entryList does not go into folders, so a name with a slash is left out here and shows up as
  // its folder instead.
  for (const TFile& f : c.Files)
    if (!f.Name.contains(QLatin1Char('/'))) expected << f.Name;
  // Checked.txt may be a given file and the output at once; adding it a second time would make the
  // lists differ.
  if (!c.Written.isEmpty() && !expected.contains(c.Written)) expected << c.Written;
  if (std::any_of(c.Files.begin(), c.Files.end(), [](const TFile& f) { return f.Name.contains(QLatin1Char('/')); }))
    expected << QStringLiteral("sub");
  // Both sides have to be in the same case-sensitive order, in which Checked.txt stands before
  // a.txt.
  expected.sort();
  // The exact listing would also reveal a visible temporary file left behind by the writing step.
  // Hidden entries are not part of AllEntries.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), expected);
  for (const TFile& f : c.Files) {
    if (f.Name == c.Written) continue;
    EXPECT_EQ(folder.read(f.Name), f.Bytes) << f.Name.toStdString();
  }
}

// The row name becomes the end of the test name, as in Cases/MergeTable.Run/EmptyNameIsRefused, so
// it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MergeTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& row) { return std::string(row.param.Name); });

struct TNameCase {
  const char* Name;
  QString Answer;
  QString Output;  // empty: refused
  bool Warns;
};

const TNameCase kNames[] = {
    {"PlainTxt", "Checked.txt", "Checked.txt", false},
    {"MixedCaseExtension", "x.Txt", "x.txt", true},
    {"OtherExtensionReplaced", "a.b.doc", "a.b.txt", true},
    {"DotAtTheEnd", "a.", "a.txt", true},
    {"BackslashFolders", "C:\\Users\\me\\y.txt", "y.txt", false},
    {"ParentFolder", "../../y.txt", "y.txt", false},
    {"DriveColonAlone", "D:y.txt", "y.txt", false},
    {"Empty", "", "", false},
    {"OnlyExtension", ".txt", "", false},
    {"Dot", ".", "", false},
    {"DotDot", "..", "", false},
    {"FolderWithoutName", "lessons/", "", false},
    {"Nul", QString::fromUtf16(u"a\u0000b.txt", 7), "", false},
};

class OutputNameTable : public ::testing::TestWithParam<TNameCase> {};

TEST_P(OutputNameTable, Name) {
  const TNameCase& c = GetParam();
  const merge::TOutputName name = merge::OutputName(c.Answer);
  EXPECT_EQ(name.Name, c.Output);
  // Refused names carry no warning either, so an empty Name is what tells them from accepted ones.
  // The error box for them comes from MergeChecked, as the row EmptyNameIsRefused shows.
  EXPECT_EQ(name.Warning.isEmpty(), !c.Warns);
  if (c.Warns) {
    EXPECT_EQ(name.Warning, QStringLiteral("保存するファイルはテキストファイルでなければなりません。\r\n") + c.Output +
                                QStringLiteral(" として保存されます。"));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, OutputNameTable, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<TNameCase>& row) { return std::string(row.param.Name); });

class MergeRun : public ::testing::Test {
 protected:
  void SetUp() override { inputBox.answers.push_back(QStringLiteral("Checked.txt")); }
  // The hook is global state of atomicfile and would make writes fail in later tests. TearDown
  // runs even when an ASSERT has ended the test early.
  void TearDown() override { atomicfile::SetBeforeRenameHook({}); }
  merge::TMergeOutcome Run(const QStringList& names, const std::function<void()>& before = {}) {
    QStringList sources;
    for (const QString& n : names) sources << folder.file(n);
    return merge::MergeChecked(inputBox, messenger, folder.path() + QLatin1Char('/'), sources, before);
  }
  TempDataFolder folder;
  TScriptedInputBox inputBox;
  TRecordingMessenger messenger;
};

// gone.txt and c.txt are both missing, yet one box is expected: the run stops at the first source
// it cannot read, although a.txt before it has a checked problem.
TEST_F(MergeRun, UnreadableSourceEndsTheRunWithoutWritingOrReporting) {
  folder.write("Checked.txt", kOld);
  folder.write("a.txt", P(1, "0,0,1,0,0"));
  const merge::TMergeOutcome outcome = Run({"a.txt", "gone.txt", "c.txt"});
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  // The last part of the message depends on the system, so the test fixes the title and the path
  // and then asks just that more text follows.
  const QString head = QStringLiteral("ファイルマージのエラー\r\n") + folder.file("gone.txt") + QStringLiteral("\r\n");
  EXPECT_TRUE(messenger.texts[0].startsWith(head)) << messenger.texts[0].toStdString();
  EXPECT_GT(messenger.texts[0].size(), head.size());  // the system's reason follows
  EXPECT_TRUE(outcome.Report.isEmpty());
  EXPECT_TRUE(outcome.WrittenPath.isEmpty());
  EXPECT_EQ(folder.read("Checked.txt"), kOld);  // no half-merged file
}

TEST_F(MergeRun, FailedWriteIsReportedWithItsReasonAndLeavesTheOldFile) {
  folder.write("Checked.txt", kOld);
  folder.write("a.txt", P(1, "0,0,1,0,0"));
  QString hookedPath;
  // The hook runs inside atomicfile before the rename, and the error number it returns makes the
  // write fail there. It also notes the target path.
  atomicfile::SetBeforeRenameHook([&](const QString& path) {
    hookedPath = path;
    return EIO;
  });
  QString reason;
  {
    // The reason the helper itself gives for such a failure.
    TempDataFolder other;
    // The hook is still active, so this write fails in the same way and fills reason with the
    // exact text to compare against.
    atomicfile::Replace(other.file("x"), "x", &reason);
  }
  const merge::TMergeOutcome outcome = Run({"a.txt"});
  // The helper's own write has already put the path of x in here, so this value shows that the
  // merge got as far as renaming Checked.txt.
  EXPECT_EQ(hookedPath, folder.file("Checked.txt"));
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(messenger.texts[0],
            QStringLiteral("ファイルマージのエラー\r\n") + folder.file("Checked.txt") + QStringLiteral("\r\n") + reason);
  // Without this, an empty reason on both sides would pass the comparison above.
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_TRUE(outcome.Report.isEmpty());  // never a report that says it was saved
  EXPECT_TRUE(outcome.WrittenPath.isEmpty());
  EXPECT_EQ(folder.read("Checked.txt"), kOld);
}

TEST_F(MergeRun, BeforeReadingRunsOnceTheNameIsSettledAndBeforeTheFirstRead) {
  // Unchecked on disk: the output can contain the problem only if the callback's version is the
  // one that is read.
  folder.write("a.txt", P(1, "0,0,0,0,0"));
  // The hook stands for the drill writing its open lesson back: what it writes is read.
  int calls = 0;
  Run({"a.txt"}, [&] {
    ++calls;
    folder.write("a.txt", P(1, "0,0,1,0,0"));
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(folder.read("Checked.txt"), P(1, "0,0,1,0,0"));

  calls = 0;
  inputBox.answers = {std::nullopt, QString(), QStringLiteral("x.txt")};
  Run({"a.txt"}, [&] { ++calls; });
  Run({"a.txt"}, [&] { ++calls; });
  Run({}, [&] { ++calls; });
  EXPECT_EQ(calls, 0);  // cancelled, refused name, nothing selected
}

}  // namespace
