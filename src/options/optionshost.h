#pragma once
// What the options dialog asks of the main window: its speech engine, the parts of
// its display that follow the settings, and its speech tool buttons.

#include <QString>

class TAgentClass;

class IOptionsHost {
 public:
  virtual ~IOptionsHost() = default;

  // The speech engine wrapper; null while speech is unavailable.
  virtual TAgentClass* Speech() = 0;
  // Creates the speech engine wrapper (nothing is reported on failure); true when there is one.
  virtual bool CreateSpeechEngine() = 0;
  // Frees the speech engine wrapper: speech is off until it is created again.
  virtual void FreeSpeechEngine() = 0;
  // Copies the speech fields of the settings into the wrapper; nothing without one.
  virtual void ApplySpeechSettings() = 0;
  // "これはペンです。" (english false) or "This is a pen." with the values in the wrapper.
  virtual void SpeakSample(bool english) = 0;

  // The file list takes the view style of the settings at once.
  virtual void ApplyFileListStyle() = 0;

  // Draws the whole drill display at once.
  virtual void RepaintDrill() = 0;

  // Speech is available: every speech tool button of the main window is enabled.
  virtual void EnableSpeechButtons() = 0;
};
