#pragma once
// The editor's text on its way from a file and back, the format check's view of it,
// and the texts of the window's caption, prompt and status panels.

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/formatcheck.h"

namespace editortext {

// CR LF, CR, LF and the Unicode line and paragraph separators each become one "\n".
QString UnifyLineBreaks(QString text);

// The text a file shows: code page 932 decoded, CR LF, CR and LF each one "\n", up to a NUL byte.
QString FromFileBytes(std::string_view bytes);

// Where a character stands: line and column counted from 1, and the character itself.
struct TTextPlace {
  qsizetype Line = 0;
  qsizetype Column = 0;
  QString Character;
};

// The place of the UTF-16 index in a text whose lines end with "\n".
TTextPlace PlaceOf(QStringView text, qsizetype index);

// The bytes the editor writes for a text: trailing characters of code 32 or less
// removed, lines joined with CR LF, one CR LF at the end (an empty text gives CR LF).
// Nothing, and *bad set, when a character cannot be held by code page 932.
std::optional<std::string> ToFileBytes(QStringView text, TTextPlace* bad = nullptr);

// The lines of a text (lines end with "\n"; an empty last line after a final "\n" is
// no line) as code page 932 bytes for the format check.
class TEncodedLines {
 public:
  explicit TEncodedLines(QStringView text);
  const std::vector<TCheckedLine>& Lines() const { return lines_; }

 private:
  std::string bytes_;
  std::vector<TCheckedLine> lines_;
};

// Lines of a text box with blockCount blocks: an empty last block after a final line
// break is no line, so an empty text has none.
qsizetype TextLineCount(qsizetype blockCount, bool lastBlockEmpty);

// Status panel 0: line and column from 1 in the form "  %3d :  %3d".
QString CaretPositionText(qsizetype line, qsizetype column);

// "Vantolo エディタ  " + the file name + two blanks.
QString EditorCaption(const QString& fileName);

// The question before the text is replaced or dropped.
QString QuerySaveText(bool untitled, const QString& fileName);

// One folder name to create in the data folder: not empty, no separator, not "." or "..".
bool IsSingleFolderName(const QString& name);

// Save refused: the file, the line and column of the character code page 932 cannot hold.
QString UnencodableText(const QString& fileName, const TTextPlace& place);

// A failed write: the file and the system's reason.
QString WriteFailedText(const QString& fileName, const QString& reason);

}  // namespace editortext
