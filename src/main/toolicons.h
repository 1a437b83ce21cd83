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

// The picture, cut from the strip the build drew (":/vantolo/toolicons.png", the
// pictures side by side in the order above).
QIcon ToolIcon(ToolPicture picture);
