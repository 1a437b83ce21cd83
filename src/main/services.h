#pragma once
// The services the windows are handed: built once by the program entry, by a test
// with fakes in their place. Every member is required.

class IFileDialogs;
class IHelpViewer;
class IInputBox;
class IMessenger;
class IQuestioner;
class IScreens;
class ISpeechControlFactory;
class IStatisticsWindows;
class IWavePlayer;
class TSettings;

struct TMainServices {
  IMessenger* Messenger = nullptr;
  IQuestioner* Questioner = nullptr;
  IInputBox* InputBox = nullptr;
  IFileDialogs* FileDialogs = nullptr;
  IWavePlayer* WavePlayer = nullptr;
  ISpeechControlFactory* SpeechFactory = nullptr;
  IHelpViewer* HelpViewer = nullptr;
  IStatisticsWindows* StatisticsWindows = nullptr;
  IScreens* Screens = nullptr;
  TSettings* Settings = nullptr;  // the one settings object of the program

  bool Complete() const {
    return Messenger && Questioner && InputBox && FileDialogs && WavePlayer && SpeechFactory && HelpViewer &&
           StatisticsWindows && Screens && Settings;
  }
};
