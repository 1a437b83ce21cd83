#pragma once
// The 32 x 32 pictures of the main window's tool buttons, drawn by the program.

#include <QIcon>

enum class ToolPicture {
  ShowEnglish, ShowJapanese, ReadEnglish, ReadJapanese, ReadNone, ReadBefore, ReadAfter,
  Exit, Help, About, Back, Forward, Shuffle, Hint, SpeakJapanese, SpeakEnglish, Check,
  CheckMerge, Options, Editor, Pause, Stop, ReadAll, ReadFromCaret, WordAtCaret, History
};

QIcon ToolIcon(ToolPicture picture);
