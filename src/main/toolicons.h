#pragma once
// The 32 x 32 pictures of the main window's tool buttons.

#include <QIcon>

enum class ToolPicture {
  ShowEnglish, ShowJapanese, ReadEnglish, ReadJapanese, ReadNone, ReadBefore, ReadAfter,
  Exit, Help, About, Back, Forward, Shuffle, Hint, SpeakJapanese, SpeakEnglish, Check,
  CheckMerge, Options, Editor, Pause, Stop, ReadAll, ReadFromCaret, WordAtCaret, History, Review
};
constexpr int kToolPictureCount = static_cast<int>(ToolPicture::Review) + 1;
constexpr int kToolPictureSide = 32;

// The picture, drawn from its SVG file (main/pictures) at the size a button shows it,
// when the button is first painted.
QIcon ToolIcon(ToolPicture picture);
