#include "lesson/lesson.h"

#include <algorithm>
#include <utility>

#include "shared/codepage.h"
#include "shared/appdir.h"
#include "shared/atomicfile.h"

namespace {

// The fixed texts of the check, as code page 932 bytes.
struct TCheckTexts {
  std::string EmptyFile;
  std::string BadJapanese;
  std::string BadEnglish;
  std::string BadRecord;
  std::string LineMark;  // " 行目 "
  std::string Ellipsis;  // "・・・"
  std::string Cut;       // "…", after a quoted line cut short
  std::string NulByte;
};

std::string Cp932(const char* utf8) {
  // The literals below all exist in code page 932; a failure here is a build fault.
  return codepage::FromUnicode(QString::fromUtf8(utf8)).value_or(std::string());
}

const TCheckTexts& CheckTexts() {
  static const TCheckTexts texts{
      Cp932("\r\n\r\nこのファイルには表示できる問題がありません。"),
      Cp932("\r\n\r\n和文　ファイルのフォーマットが違います。\r\n"),
      Cp932("\r\n\r\n英文　ファイルのフォーマットが違います。\r\n"),
      Cp932("\r\n\r\n練習記録　ファイルのフォーマットが違います。\r\n"
            "この行は、改行のみ、または「0,0,0,0,0」でなければいけません。\r\n\r\n"),
      Cp932(" 行目 "),
      Cp932("・・・"),
      Cp932("…"),
      Cp932(" 行目にNUL文字（0x00）があります。\r\nこのファイルは練習に使えません。"),
  };
  return texts;
}

}  // namespace

bool HasDoubleByteChar(std::string_view line) {
  std::size_t p = 0;
  const std::size_t n = line.size();
  while (p < n) {
    const std::size_t len = codepage::CharLength(line, p);
    if (len == 2) return true;
    p += len;
  }
  return false;
}

bool HasNoDoubleByteByte(std::string_view line) {
  for (const char c : line) {
    if (codepage::IsLeadByte(c)) return false;
  }
  return true;
}

bool IsPracticeRecord(std::string_view line) {
  if (line.empty()) return true;
  const std::vector<std::string> items = textrules::SplitCommaText(line);
  if (items.size() != 5) return false;
  for (const auto& item : items) {
    if (!textrules::ParseInt(item)) return false;
  }
  return true;
}

namespace {

// Failure text for a Japanese or English line: the head, N, " 行目 ", the first 12 bytes, "・・・".
std::string LineFailure(const std::string& head, std::size_t index, const std::string& line) {
  const TCheckTexts& t = CheckTexts();
  std::string text = head;
  text += std::to_string(index + 1);
  text += t.LineMark;
  // At most 12 bytes, never half a double-byte character.
  std::size_t cut = 0;
  while (cut < line.size()) {
    const std::size_t next = cut + codepage::CharLength(line, cut);
    if (next > 12) break;
    cut = next;
  }
  text.append(line, 0, cut);
  text += t.Ellipsis;
  return text;
}

// The 1-based line of the byte at `at`: line breaks are CR LF, LF or CR.
std::size_t LineOfByte(std::string_view bytes, std::size_t at) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

// The most characters of a practice record the failure text quotes: a longer line
// would make a message box too large for the screen.
constexpr std::size_t kMaxQuotedCharacters = 200;

// The line as the failure text quotes it: whole up to kMaxQuotedCharacters characters,
// else its first that many characters (a double-byte character is one) and "…".
std::string QuotedLine(const std::string& line) {
  std::size_t p = 0;
  for (std::size_t count = 0; p < line.size(); ++count) {
    if (count == kMaxQuotedCharacters) return line.substr(0, p) + CheckTexts().Cut;
    p += codepage::CharLength(line, p);
  }
  return line;
}

}  // namespace

bool CheckLessonLines(std::string& ErrorText, textrules::Lines& LessonLines) {
  const TCheckTexts& t = CheckTexts();
  while (!LessonLines.empty() && LessonLines.back().empty()) LessonLines.pop_back();
  if (LessonLines.empty()) {
    ErrorText = t.EmptyFile;
    return false;
  }
  const std::size_t rest = LessonLines.size() % 3;
  if (rest != 0) LessonLines.resize(LessonLines.size() + (3 - rest));

  const std::size_t count = LessonLines.size();
  for (std::size_t i = 0; i < count; i += 3) {
    if (!HasDoubleByteChar(LessonLines[i])) {
      ErrorText = LineFailure(t.BadJapanese, i, LessonLines[i]);
      return false;
    }
  }
  for (std::size_t i = 1; i < count; i += 3) {
    if (LessonLines[i].empty() || !HasNoDoubleByteByte(LessonLines[i])) {
      ErrorText = LineFailure(t.BadEnglish, i, LessonLines[i]);
      return false;
    }
  }
  for (std::size_t i = 2; i < count; i += 3) {
    if (!IsPracticeRecord(LessonLines[i])) {
      ErrorText = t.BadRecord + std::to_string(i + 1) + t.LineMark + QuotedLine(LessonLines[i]);
      return false;
    }
  }
  return true;
}

std::uint32_t TLessonRandom::Draw(std::uint32_t n) {
  state_ = state_ * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * n) >> 32);
}

TLessonRandom& LessonRandom() {
  static TLessonRandom random;
  return random;
}

void ShuffleProblems(std::vector<TProblemRef>& order, TLessonRandom& random) {
  const std::size_t n = order.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = random.Draw(static_cast<std::uint32_t>(i + 1));
    std::swap(order[i], order[j]);
  }
}

void FreeOrder(TLesson& lesson) {
  lesson.FOrder.clear();
  lesson.FOrder.shrink_to_fit();
}

void BuildOrder(TLesson& lesson, bool shuffle) {
  FreeOrder(lesson);
  const std::size_t problems = lesson.FLines.size() / 3;
  lesson.FOrder.reserve(problems);
  for (std::size_t k = 0; k < problems; ++k) {
    lesson.FOrder.push_back(TProblemRef{static_cast<std::int32_t>(3 * k)});
  }
  if (shuffle) ShuffleProblems(lesson.FOrder);
}

TFigures ReadFigures(const std::string& record) {
  TFigures figures{0, 0, 0, 0, 0};
  const std::vector<std::string> items = textrules::SplitCommaText(record);
  if (items.size() < figures.size()) return figures;
  for (std::size_t p = 0; p < figures.size(); ++p) {
    figures[p] = textrules::ParseInt(items[p]).value_or(0);
  }
  return figures;
}

std::string FormatFigures(const TFigures& figures) {
  std::string text;
  for (std::size_t p = 0; p < figures.size(); ++p) {
    if (p > 0) text += ',';
    text += std::to_string(figures[p]);
  }
  return text;
}

bool WriteBackRecord(TLesson& lesson, std::int32_t problemIndex, const TFigures& figures) {
  if (problemIndex < 0 || static_cast<std::size_t>(problemIndex) >= lesson.FOrder.size()) return false;
  const std::int32_t lineIndex = lesson.FOrder[static_cast<std::size_t>(problemIndex)].LineIndex;
  if (lineIndex < 0) return false;
  const std::size_t recordIndex = static_cast<std::size_t>(lineIndex) + 2;
  if (recordIndex >= lesson.FLines.size()) return false;
  lesson.FLines[recordIndex] = FormatFigures(figures);
  return true;
}

bool ReadLesson(TLesson& lesson, const QString& path, bool shuffle, std::string& ErrorText, QString* failure) {
  ErrorText.clear();
  if (failure) failure->clear();
  FreeOrder(lesson);
  lesson.FLines.clear();
  lesson.FSourceLines.clear();
  lesson.FSources.clear();
  lesson.FForm = textform::TTextForm();
  lesson.FLessonFileName = path;

  bool ok = false;
  std::optional<std::size_t> unconvertible;
  {
    std::string bytes;
    bool tooLarge = false;
    if (textrules::ReadFileBytes(path, bytes, nullptr, &tooLarge)) {
      // The lines would end at a NUL byte and the write-back would cut the file there:
      // such a file is refused before anything is written.
      if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        ErrorText = "\r\n\r\n" + std::to_string(LineOfByte(bytes, nul)) + CheckTexts().NulByte;
      } else {
        textform::TDecoded decoded = textform::Decode(bytes);
        QString reason;
        ok = atomicfile::Replace(appdir::BackupFile(), textform::JoinAsRead(decoded), &reason);
        if (!ok && failure) *failure = appdir::BackupFile() + QStringLiteral("\r\n") + reason;
        lesson.FLines = std::move(decoded.Lines);
        lesson.FSourceLines = std::move(decoded.SourceLines);
        lesson.FForm = std::move(decoded.Form);
        unconvertible = decoded.BadLine;
      }
    } else if (tooLarge && failure) {
      *failure = path + QStringLiteral("\r\n") + textrules::TooLargeText();
    }
  }
  if (ok && unconvertible) {
    ErrorText = textform::UnconvertibleText(*unconvertible);
    ok = false;
  }
  if (ok) ok = CheckLessonLines(ErrorText, lesson.FLines);
  if (ok) {
    BuildOrder(lesson, shuffle);
    return true;
  }
  // A failed load leaves no lesson behind, so that nothing can write a refused file back.
  lesson.FLines.clear();
  lesson.FLines.shrink_to_fit();
  lesson.FSourceLines.clear();
  lesson.FForm = textform::TTextForm();
  FreeOrder(lesson);
  lesson.FLessonFileName.clear();
  return false;
}

QString ChangedSinceText() {
  return QStringLiteral("問題ファイルが変更されているため、練習記録を書きこめません。");
}

std::optional<textform::TDecoded> ReadCheckedLesson(const QString& path, QString* error) {
  std::string bytes;
  if (!textrules::ReadFileBytes(path, bytes, error) || bytes.find('\0') != std::string::npos) return std::nullopt;
  textform::TDecoded decoded = textform::Decode(bytes);
  std::string checkError;
  if (decoded.BadLine || !CheckLessonLines(checkError, decoded.Lines)) return std::nullopt;
  return decoded;
}

namespace {

// Writes the records of a gathered drill back, file by file in the order first met.
bool SaveGathered(const TLesson& lesson, QString* error) {
  std::vector<QString> paths;
  for (const TProblemSource& source : lesson.FSources)
    if (std::find(paths.begin(), paths.end(), source.Path) == paths.end()) paths.push_back(source.Path);
  QString failures;
  for (const QString& path : paths) {
    QString reason;
    bool changed = false;
    std::optional<textform::TDecoded> read = ReadCheckedLesson(path, &reason);
    if (!read) {
      if (reason.isEmpty()) reason = ChangedSinceText();
    } else {
      textform::TDecoded& decoded = *read;
      bool valid = true;
      for (std::size_t k = 0; valid && k < lesson.FSources.size(); ++k) {
        const TProblemSource& source = lesson.FSources[k];
        if (source.Path != path) continue;
        const auto at = static_cast<std::size_t>(source.LineIndex);
        if (source.LineIndex < 0 || at % 3 != 0 || at + 2 >= decoded.Lines.size() ||
            decoded.Lines[at + 1] != source.English || 3 * k + 2 >= lesson.FLines.size()) {
          valid = false;
          break;
        }
        if (decoded.Lines[at + 2] != lesson.FLines[3 * k + 2]) {
          decoded.Lines[at + 2] = lesson.FLines[3 * k + 2];
          changed = true;
        }
      }
      if (!valid) {
        reason = ChangedSinceText();
      } else if (!changed ||
                 atomicfile::Replace(path, textform::Encode(decoded.Form, decoded.Lines, decoded.SourceLines), &reason)) {
        continue;
      }
    }
    failures += path + QStringLiteral("\r\n") + reason + QStringLiteral("\r\n");
  }
  if (failures.isEmpty()) return true;
  if (error) *error = failures;
  return false;
}

}  // namespace

bool SaveLesson(const TLesson& lesson, QString* error) {
  if (lesson.Gathered()) return SaveGathered(lesson, error);
  if (lesson.FLessonFileName.isEmpty() || lesson.FLines.size() < 3) return true;
  // "Backup.bak" holds the file as it was read, so a folder that refuses the atomic
  // replace's temporary may have the file rewritten in place.
  return atomicfile::ReplaceOrRewrite(lesson.FLessonFileName,
                                      textform::Encode(lesson.FForm, lesson.FLines, lesson.FSourceLines), error);
}
