#pragma once
// What the options dialog asks of the main window: its speech engine and the parts of
// its display that follow the settings at once.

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
  virtual void ApplySpeechSettings() = 0;
  virtual void SpeakSample(bool english) = 0;
  // The file list takes the view style of the settings at once.
  virtual void ApplyFileListStyle() = 0;
};
