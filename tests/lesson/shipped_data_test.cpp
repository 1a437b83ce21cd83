#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "editor/editortext.h"
#include "editor/formatcheck.h"
#include "lesson/lesson.h"
#include "reading/readingtext.h"
#include "shared/codepage.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"

// The shipped data folder: lessons in its first-level folders, one folder per level,
// the English reading texts in "リーディング". Every file must open cleanly in the
// program as it ships, and the library as a whole must hold no English sentence twice.
namespace {

const QString kReadingFolder = QStringLiteral("リーディング");
const QString kDataDir = QStringLiteral(VANTOLO_DATA_DIR);

constexpr std::size_t kMinProblems = 20;
constexpr std::size_t kMaxProblems = 60;
constexpr qsizetype kMinWords = 150;
constexpr qsizetype kMaxWords = 600;

struct TShipped {
  QStringList lessons;
  QStringList readingTexts;
};

TShipped ShippedFiles(const QString& rootPath = kDataDir) {
  TShipped shipped;
  const QDir root(rootPath);
  QDirIterator it(root.path(), {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString folder = QFileInfo(root.relativeFilePath(path)).path();
    (folder == kReadingFolder ? shipped.readingTexts : shipped.lessons).append(path);
  }
  shipped.lessons.sort();
  shipped.readingTexts.sort();
  return shipped;
}

// One lesson as the library checks see it.
struct TLessonFile {
  std::string name;   // relative to the data folder, UTF-8
  QString level;      // its first-level folder
  std::string bytes;  // as on disk
  textrules::Lines lines;
  std::size_t Problems() const { return (lines.size() + 2) / 3; }
};

std::vector<TLessonFile> ReadLessons(const QString& rootPath, const QStringList& paths) {
  const QDir root(rootPath);
  std::vector<TLessonFile> lessons;
  for (const QString& path : paths) {
    TLessonFile lesson;
    const QString relative = root.relativeFilePath(path);
    lesson.name = relative.toStdString();
    lesson.level = relative.section(QLatin1Char('/'), 0, 0);
    if (!textrules::ReadFileBytes(path, lesson.bytes)) ADD_FAILURE() << "cannot read " << lesson.name;
    lesson.lines = textrules::SplitLines(lesson.bytes);
    lessons.push_back(std::move(lesson));
  }
  return lessons;
}

using TFaults = std::vector<std::string>;

std::string JoinFaults(const TFaults& faults) {
  std::string text;
  for (const std::string& f : faults) text += f + "\n";
  return text;
}

// The editor's format check on the text the editor shows for the file: every failed
// line by its number and mark.
TFaults FormatFaults(const std::vector<TLessonFile>& lessons) {
  TFaults faults;
  for (const TLessonFile& lesson : lessons) {
    const editortext::TEncodedLines encoded(editortext::FromFileBytes(lesson.bytes));
    const TFormatResult result = CheckFormat(encoded.Lines());
    for (std::size_t i = 0; i < result.Marks.size(); ++i)
      if (IsFailedMark(result.Marks[i]))
        faults.push_back(lesson.name + " line " + std::to_string(i + 1) + ": " +
                         FormatMarkText(result.Marks[i]).toStdString());
    if (result.Marks.empty()) faults.push_back(lesson.name + ": no lines");
  }
  return faults;
}

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x7F;
  });
}

// The drill ignores case unless told otherwise, and blanks around words are no
// difference a learner sees: two such lines are the same sentence.
std::string SentenceKey(std::string_view line) {
  std::string key;
  bool blank = false;
  for (char c : textrules::Trim(line)) {
    if (static_cast<unsigned char>(c) <= 0x20) {
      blank = true;
      continue;
    }
    if (blank) key += ' ';
    blank = false;
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

// Every English line printable ASCII, and no English sentence twice in the library;
// a repeat names both places.
TFaults EnglishFaults(const std::vector<TLessonFile>& lessons) {
  TFaults faults;
  std::map<std::string, std::string> firstPlace;
  for (const TLessonFile& lesson : lessons) {
    for (std::size_t i = 1; i < lesson.lines.size(); i += 3) {
      const std::string& line = lesson.lines[i];
      const std::string shown = codepage::ToUnicode(line).toStdString();
      const std::string place = lesson.name + " problem " + std::to_string(i / 3 + 1);
      if (!IsPrintableAscii(line)) faults.push_back(place + ": not printable ASCII: " + shown);
      const auto [it, added] = firstPlace.emplace(SentenceKey(line), place);
      if (!added) faults.push_back(place + " repeats " + it->second + ": " + shown);
    }
  }
  return faults;
}

// Every lesson in a first-level folder, of a size a learner can finish in a sitting.
TFaults SizeFaults(const std::vector<TLessonFile>& lessons) {
  TFaults faults;
  for (const TLessonFile& lesson : lessons) {
    if (std::count(lesson.name.begin(), lesson.name.end(), '/') != 1)
      faults.push_back(lesson.name + ": not in a first-level folder");
    const std::size_t n = lesson.Problems();
    if (n < kMinProblems || n > kMaxProblems)
      faults.push_back(lesson.name + ": " + std::to_string(n) + " problems, not " + std::to_string(kMinProblems) +
                       " to " + std::to_string(kMaxProblems));
  }
  return faults;
}

qsizetype WordCount(const QString& text) {
  return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
}

// Plain English that Listen & Read reads without a message, of 150 to 600 words.
TFaults ReadingFaults(const QString& rootPath, const QStringList& paths) {
  TFaults faults;
  const QDir root(rootPath);
  for (const QString& path : paths) {
    const std::string name = root.relativeFilePath(path).toStdString();
    TRecordingMessenger messenger;
    std::string text;
    if (ReadReadingText(path, text, messenger) != TReadingLoad::Clean || !messenger.texts.isEmpty())
      faults.push_back(name + ": not read cleanly by Listen & Read");
    if (!std::all_of(text.begin(), text.end(), [](char c) {
          const auto b = static_cast<unsigned char>(c);
          return b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7F);
        }))
      faults.push_back(name + ": not plain ASCII");
    const qsizetype words = WordCount(QString::fromStdString(text));
    if (words < kMinWords || words > kMaxWords)
      faults.push_back(name + ": " + std::to_string(words) + " words, not " + std::to_string(kMinWords) + " to " +
                       std::to_string(kMaxWords));
  }
  return faults;
}

TFaults AllLessonFaults(const std::vector<TLessonFile>& lessons) {
  TFaults all;
  for (const auto& check : {FormatFaults, EnglishFaults, SizeFaults}) {
    const TFaults faults = check(lessons);
    all.insert(all.end(), faults.begin(), faults.end());
  }
  return all;
}

// A lesson file as shipped: each problem a Japanese line, an English line and an
// empty record line, code page 932 with CR LF.
std::string LessonBytes(const std::vector<std::pair<QString, QString>>& problems) {
  std::string bytes;
  for (const auto& [japanese, english] : problems)
    bytes += codepage::FromUnicode(japanese).value() + "\r\n" + codepage::FromUnicode(english).value() + "\r\n\r\n";
  return bytes;
}

std::vector<std::pair<QString, QString>> NumberedProblems(int count, const QString& tag) {
  std::vector<std::pair<QString, QString>> problems;
  for (int i = 1; i <= count; ++i)
    problems.emplace_back(QStringLiteral("練習の文です。"), QStringLiteral("Sentence %1 %2.").arg(tag).arg(i));
  return problems;
}

std::string ReadingBytes(int words, const char* word = "word") {
  std::string text = "A Title\r\n\r\n";
  for (int i = 3; i < words; ++i) text += std::string(word) + (i % 10 == 0 ? ".\r\n" : " ");
  return text + "end.\r\n";
}

}  // namespace

// Each library check finds its fault in a small library written for it, names the
// place, and finds nothing in the same library without the fault.
TEST(LibraryChecks, FindEachFaultInASmallLibrary) {
  struct TFile {
    QString name;
    std::string bytes;
  };
  auto withLine = [](int count, int at, const QString& japanese, const QString& english) {
    auto problems = NumberedProblems(count, QStringLiteral("x"));
    problems[static_cast<std::size_t>(at)] = {japanese, english};
    return LessonBytes(problems);
  };
  const std::string clean = LessonBytes(NumberedProblems(20, QStringLiteral("a")));
  struct TCase {
    const char* name;
    std::vector<TFile> files;           // besides "1 a/01 clean.txt"
    std::vector<std::string> expected;  // substrings of the faults, in order; none when clean
  };
  const std::vector<TCase> cases = {
      {"clean", {}, {}},
      {"sixty problems",
       {{QStringLiteral("2 b/01 x.txt"), LessonBytes(NumberedProblems(60, QStringLiteral("x")))}},
       {}},
      {"repeat in another file, other case and blanks",
       {{QStringLiteral("2 b/01 x.txt"),
         withLine(20, 6, QStringLiteral("もう一度。"), QStringLiteral("  sentence A  3. "))}},
       {"2 b/01 x.txt problem 7 repeats 1 a/01 clean.txt problem 3"}},
      {"repeat in the same file",
       {{QStringLiteral("2 b/01 x.txt"),
         withLine(20, 9, QStringLiteral("もう一度。"), QStringLiteral("Sentence x 2."))}},
       {"2 b/01 x.txt problem 10 repeats 2 b/01 x.txt problem 2"}},
      {"half-width katakana passes the format check, not the drill's rule",
       {{QStringLiteral("2 b/01 x.txt"), withLine(20, 0, QStringLiteral("カナ。"), QStringLiteral("Say \uFF71."))}},
       {"2 b/01 x.txt problem 1: not printable ASCII"}},
      {"tab in an English line",
       {{QStringLiteral("2 b/01 x.txt"), withLine(20, 4, QStringLiteral("タブ。"), QStringLiteral("Tab\there."))}},
       {"2 b/01 x.txt problem 5: not printable ASCII"}},
      {"full-width letter in an English line",
       {{QStringLiteral("2 b/01 x.txt"), withLine(20, 1, QStringLiteral("全角。"), QStringLiteral("Ｇood."))}},
       {"2 b/01 x.txt line 5: × 英文", "2 b/01 x.txt problem 2: not printable ASCII"}},
      {"English where the Japanese belongs",
       {{QStringLiteral("2 b/01 x.txt"),
         withLine(20, 2, QStringLiteral("No Japanese."), QStringLiteral("Sentence y."))}},
       {"2 b/01 x.txt line 7: × 和文"}},
      {"bad practice record",
       {{QStringLiteral("2 b/01 x.txt"), LessonBytes(NumberedProblems(20, QStringLiteral("x"))) +
                                             codepage::FromUnicode(QStringLiteral("問題。")).value() +
                                             "\r\nOne more.\r\n0,0,0\r\n"}},
       {"2 b/01 x.txt line 63: × 記録"}},
      {"nineteen problems",
       {{QStringLiteral("2 b/01 x.txt"), LessonBytes(NumberedProblems(19, QStringLiteral("x")))}},
       {"2 b/01 x.txt: 19 problems"}},
      {"sixty-one problems",
       {{QStringLiteral("2 b/01 x.txt"), LessonBytes(NumberedProblems(61, QStringLiteral("x")))}},
       {"2 b/01 x.txt: 61 problems"}},
      {"lesson outside a level folder",
       {{QStringLiteral("x.txt"), LessonBytes(NumberedProblems(20, QStringLiteral("x")))}},
       {"x.txt: not in a first-level folder"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder folder;
    folder.write(QStringLiteral("1 a/01 clean.txt"), clean);
    for (const TFile& f : c.files) folder.write(f.name, f.bytes);
    const TFaults faults = AllLessonFaults(ReadLessons(folder.path(), ShippedFiles(folder.path()).lessons));
    ASSERT_EQ(faults.size(), c.expected.size()) << JoinFaults(faults);
    for (std::size_t i = 0; i < faults.size(); ++i)
      EXPECT_NE(faults[i].find(c.expected[i]), std::string::npos) << faults[i] << "\nexpected: " << c.expected[i];
  }
}

TEST(LibraryChecks, FindEachFaultInAReadingText) {
  struct TCase {
    const char* name;
    std::string bytes;
    const char* expected;  // a substring of the only fault; nullptr when clean
  };
  const std::vector<TCase> cases = {
      {"150 words", ReadingBytes(150), nullptr},
      {"600 words", ReadingBytes(600), nullptr},
      {"149 words", ReadingBytes(149), "149 words"},
      {"601 words", ReadingBytes(601), "601 words"},
      {"a Japanese word", ReadingBytes(200, "\x89p\x8C\xEA"), "not read cleanly"},  // 英語
      {"a tab", ReadingBytes(200, "tab\tbed"), "not plain ASCII"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder folder;
    const QString path = folder.write(kReadingFolder + QStringLiteral("/1 初級 Text.txt"), c.bytes);
    const TFaults faults = ReadingFaults(folder.path(), {path});
    if (!c.expected) {
      EXPECT_TRUE(faults.empty()) << JoinFaults(faults);
      continue;
    }
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find(c.expected), std::string::npos) << JoinFaults(faults);
    EXPECT_NE(faults.front().find("1 初級 Text.txt"), std::string::npos) << faults.front();
  }
}

// Every lesson is written with CR LF line breaks only, and loads into the drill (read,
// backup, check, order) without an error, to be written back byte for byte.
TEST(ShippedData, LessonsLoadIntoTheDrill) {
  const TShipped shipped = ShippedFiles();
  TempDataFolder folder;  // the drill writes "Backup.bak" there
  for (const QString& path : shipped.lessons) {
    SCOPED_TRACE(path.toStdString());
    std::string bytes;
    ASSERT_TRUE(textrules::ReadFileBytes(path, bytes));
    const auto crlf = static_cast<std::ptrdiff_t>(QByteArray::fromStdString(bytes).count("\r\n"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), crlf);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), crlf);

    TLesson lesson;
    std::string error;
    ASSERT_TRUE(ReadLesson(lesson, path, false, error)) << error;
    EXPECT_GE(lesson.FOrder.size(), kMinProblems);
    EXPECT_LE(lesson.FOrder.size(), kMaxProblems);
    EXPECT_EQ(textrules::JoinLinesCrLf(lesson.FLines), bytes);
  }
}

// The editor's format check finds no fault on any line of any lesson.
TEST(ShippedData, LessonsPassTheFormatCheck) {
  const TShipped shipped = ShippedFiles();
  const TFaults faults = FormatFaults(ReadLessons(kDataDir, shipped.lessons));
  EXPECT_TRUE(faults.empty()) << JoinFaults(faults);
}

TEST(ShippedData, EnglishLinesArePrintableAsciiAndNeverRepeat) {
  const TShipped shipped = ShippedFiles();
  const TFaults faults = EnglishFaults(ReadLessons(kDataDir, shipped.lessons));
  EXPECT_TRUE(faults.empty()) << JoinFaults(faults);
}

TEST(ShippedData, LessonsHoldTwentyToSixtyProblems) {
  const TShipped shipped = ShippedFiles();
  const TFaults faults = SizeFaults(ReadLessons(kDataDir, shipped.lessons));
  EXPECT_TRUE(faults.empty()) << JoinFaults(faults);
}

TEST(ShippedData, ReadingTextsPassTheReadingCheck) {
  const TShipped shipped = ShippedFiles();
  const TFaults faults = ReadingFaults(kDataDir, shipped.readingTexts);
  EXPECT_TRUE(faults.empty()) << JoinFaults(faults);
  // The grade leads the name, so that the file list shows the texts easiest first.
  const QRegularExpression graded(QStringLiteral("^[123] (初級|中級|上級) [A-Z].*\\.txt$"));
  for (const QString& path : shipped.readingTexts)
    EXPECT_TRUE(graded.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
}

// The lessons sit in the level folders, in the order a learner meets them; the
// folders of the former library are gone.
TEST(ShippedData, LessonFoldersAreTheLevels) {
  const QStringList levels = {
      QStringLiteral("1 中学1年"),  QStringLiteral("2 中学2年"),  QStringLiteral("3 中学3年"),
      QStringLiteral("4 高校"),     QStringLiteral("5 日常会話"), QStringLiteral("6 旅行"),
      QStringLiteral("7 ビジネス"), QStringLiteral("8 資格試験"), QStringLiteral("9 イディオム")};
  QStringList folders;
  for (const TLessonFile& lesson : ReadLessons(kDataDir, ShippedFiles().lessons))
    if (!folders.contains(lesson.level)) folders.append(lesson.level);
  folders.sort();
  EXPECT_TRUE(folders == levels) << folders.join(QStringLiteral(", ")).toStdString();
  const QRegularExpression numbered(QStringLiteral("^\\d\\d \\S.*\\.txt$"));
  for (const QString& path : ShippedFiles().lessons)
    EXPECT_TRUE(numbered.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
}

// The README, the help and the screenshots start the learner here.
TEST(ShippedData, TheFirstLessonOpensWithGoodMorning) {
  textrules::Lines lines;
  ASSERT_TRUE(textrules::ReadFileLines(kDataDir + QStringLiteral("/1 中学1年/01 あいさつと自己紹介.txt"), lines));
  std::string error;
  ASSERT_TRUE(CheckLessonLines(error, lines)) << error;
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(codepage::ToUnicode(lines[0]), QStringLiteral("おはようございます。"));
  EXPECT_EQ(lines[1], "Good morning.");
  EXPECT_EQ(lines[2], "");
}

// Prints lessons, problems and English words per level folder and the reading texts,
// and holds the library to its promised size.
TEST(ShippedData, LibraryTotals) {
  const TShipped shipped = ShippedFiles();
  struct TCount {
    std::size_t lessons = 0, problems = 0, words = 0;
  };
  std::map<QString, TCount> levels;
  TCount total;
  for (const TLessonFile& lesson : ReadLessons(kDataDir, shipped.lessons)) {
    TCount& c = levels[lesson.level];
    std::size_t words = 0;
    for (std::size_t i = 1; i < lesson.lines.size(); i += 3)
      words += static_cast<std::size_t>(WordCount(QString::fromStdString(lesson.lines[i])));
    for (TCount* t : {&c, &total}) {
      t->lessons += 1;
      t->problems += lesson.Problems();
      t->words += words;
    }
  }
  std::size_t readingWords = 0;
  for (const QString& path : shipped.readingTexts) {
    std::string text;
    TRecordingMessenger messenger;
    static_cast<void>(ReadReadingText(path, text, messenger));
    readingWords += static_cast<std::size_t>(WordCount(QString::fromStdString(text)));
  }

  std::cout << "level folder            lessons  problems  English words\n";
  auto row = [](const QString& name, const TCount& c) {
    const QByteArray n = name.toUtf8();
    // Pad by characters shown, not bytes: a Japanese character takes two columns.
    const auto columns = static_cast<int>(
        name.size() + std::count_if(name.begin(), name.end(), [](QChar ch) { return ch.unicode() >= 0x1100; }));
    std::cout << n.constData() << std::string(static_cast<std::size_t>(std::max(1, 24 - columns)), ' ') << std::setw(7)
              << c.lessons << std::setw(10) << c.problems << std::setw(15) << c.words << "\n";
  };
  for (const auto& [name, c] : levels) row(name, c);
  row(QStringLiteral("total"), total);
  std::cout << "reading texts: " << shipped.readingTexts.size() << " (" << readingWords << " words)\n";
  RecordProperty("lessons", static_cast<int>(total.lessons));
  RecordProperty("problems", static_cast<int>(total.problems));
  RecordProperty("english_words", static_cast<int>(total.words));
  RecordProperty("reading_texts", static_cast<int>(shipped.readingTexts.size()));

  EXPECT_GE(total.lessons, 40u);
  EXPECT_GE(total.problems, 2000u);
  EXPECT_GE(shipped.readingTexts.size(), 20);
}
