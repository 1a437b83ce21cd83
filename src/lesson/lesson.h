#pragma once
// Lesson files: three lines per problem (Japanese sentence, English sentence,
// practice record of five figures), their check, the drill order and the figures.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/textform.h"
#include "shared/textrules.h"

// One problem in drill order: the index in FLines of its Japanese line (0, 3, 6, ...).
struct TProblemRef {
  std::int32_t LineIndex;
};

// The five figures of a practice record: practice count, hint count, check mark, two reserved.
using TFigures = std::array<std::int32_t, 5>;

// Where a problem of a drill gathered from several lesson files comes from.
struct TProblemSource {
  QString Path;                // the lesson file
  std::int32_t LineIndex = 0;  // index of its Japanese line among that file's lines
  std::string English;         // its English line when it was gathered
};

// The loaded lesson.
struct TLesson {
  textrules::Lines FLines;           // every line of the file, normalised by CheckLessonLines
  std::vector<TProblemRef> FOrder;   // problems in drill order
  QString FLessonFileName;           // full path of the loaded file, empty when none
  textform::TTextForm FForm;         // the file's encoding, written back in the same form
  textrules::Lines FSourceLines;     // a UTF-8 file's own lines (empty for code page 932)
  // A drill gathered from several files (FLessonFileName empty): problem k of FLines
  // comes from FSources[k], and its record is written back into that file.
  std::vector<TProblemSource> FSources;
  bool Gathered() const { return !FSources.empty(); }
};

// The character classes of a lesson line (code page 932 bytes). Every reader of
// lesson lines judges by these: the loader and the editor's format check.
// At least one double-byte character (a lead byte followed by its trail byte).
bool HasDoubleByteChar(std::string_view line);
// No byte of the lead-byte ranges anywhere: single-byte characters only.
bool HasNoDoubleByteByte(std::string_view line);
// A practice record: empty, or exactly five items by the comma-text rule, each an integer.
bool IsPracticeRecord(std::string_view line);

// Normalises LessonLines in place (trailing empty lines removed, padded to a multiple
// of three) and checks it. True when valid; otherwise false with ErrorText set to the
// failure text. The normalisation stays either way.
bool CheckLessonLines(std::string& ErrorText, textrules::Lines& LessonLines);

// The program's own random generator: one 32-bit state that starts at 0 and is never
// set from the clock or anything else, so every run shuffles alike.
class TLessonRandom {
 public:
  // A number from 0 to n - 1 (n >= 1).
  std::uint32_t Draw(std::uint32_t n);
  std::uint32_t State() const { return state_; }
  void Reset() { state_ = 0; }

 private:
  std::uint32_t state_ = 0;
};

// The one generator of the process; only the shuffle draws from it.
TLessonRandom& LessonRandom();

// Shuffles in place: for i from 0 to n - 1, draw j below i + 1 and exchange i and j.
void ShuffleProblems(std::vector<TProblemRef>& order, TLessonRandom& random = LessonRandom());

// Frees every entry of FOrder and empties it.
void FreeOrder(TLesson& lesson);

// Rebuilds FOrder from FLines in file order, shuffled when shuffle is true.
void BuildOrder(TLesson& lesson, bool shuffle);

// Reads the five figures of a practice record: item p converted, 0 where it does not
// convert; all zeros when the record has fewer than five items.
TFigures ReadFigures(const std::string& record);

// The record as the program writes it: five decimal figures joined by commas.
std::string FormatFigures(const TFigures& figures);

// Writes the figures into the practice record of the problem at position problemIndex
// of FOrder. False when there is no such problem.
bool WriteBackRecord(TLesson& lesson, std::int32_t problemIndex, const TFigures& figures);

// Loading steps before the drill starts: sets FLessonFileName, reads the file into
// FLines by the line rules, writes "Backup.bak" (each line followed by CR LF),
// checks the lines and builds the order. A UTF-8 file is handed on as code page 932
// lines and refused when it holds a character the code page cannot hold. False on
// any failure; ErrorText holds the check's text (empty when reading or the backup
// failed), *failure (when given) the file and the reason, on lines of their own, when
// the file is too large to be read or "Backup.bak" could not be written (empty
// otherwise), and the lesson is left empty (no lines, no order, no file name) so that
// a refused file is never written back. The file itself is only read.
bool ReadLesson(TLesson& lesson, const QString& path, bool shuffle, std::string& ErrorText,
                QString* failure = nullptr);

// Writes FLines back to FLessonFileName, each line followed by CR LF, atomically; a
// UTF-8 file is written as UTF-8 in its own form (mark, line break), byte for byte
// but for the changed lines.
// Nothing (and true) when no lesson is loaded or FLines has fewer than 3 lines.
// False with *error set when the write fails; the old file then stays whole.
// A gathered drill writes each problem's record into its own file, each file as a
// whole and only when one of its records changed; a file that is gone, or whose
// problem no longer has the English it was gathered with, is not written. *error
// then names every file not written, each followed by its reason.
bool SaveLesson(const TLesson& lesson, QString* error = nullptr);

// The file's text as the drill would load it, without the backup: null when it cannot
// be read, holds a NUL byte or a character code page 932 cannot hold, or fails the check.
std::optional<textform::TDecoded> ReadCheckedLesson(const QString& path, QString* error = nullptr);

// The reason a gathered problem's file is not written back: it was changed since.
QString ChangedSinceText();
