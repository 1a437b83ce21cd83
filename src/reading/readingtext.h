#pragma once
// Loading a reading text for the Listen & Read page: the logic half (the memo is the window's).

#include <QString>
#include <string>
#include <string_view>

#include "shared/messages.h"

// The message shown when a reading text holds a double-byte character.
QString DoubleByteMessage();

// The message shown when a UTF-8 reading text holds a character code page 932 cannot
// hold; lineIndex is 0-based.
QString UnconvertibleMessage(std::size_t lineIndex);

// Position of the first byte that is the lead or trail byte of a double-byte
// character of code page 932, or npos when the text is single-byte only.
std::size_t FindDoubleByte(std::string_view text);

enum class TReadingLoad {
  Clean,        // read; single-byte text only
  DoubleByte,   // read; holds a double-byte character, or a UTF-8 character code page
                // 932 cannot hold (its message was shown)
  Unreadable,   // not read; text untouched; nothing shown unless the file is too large
};

// Reads path as lines (a UTF-8 file converted to code page 932), rejoins them with
// CR LF after every line, scans the bytes and, at the first double-byte character,
// shows DoubleByteMessage (error icon) once. text
// receives the joined text with all trailing blanks, line breaks and control
// characters removed, except when the file is unreadable (then text is left as it was).
// A file larger than textrules::kMaxTextFileBytes is not read: its path and
// textrules::TooLargeText are shown (error icon) and the result is Unreadable.
TReadingLoad ReadReadingText(const QString& path, std::string& text, IMessenger& messenger);
