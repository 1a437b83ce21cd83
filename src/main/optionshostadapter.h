/*
 * Declares an adapter that hands the options dialog's requests on speech, the file list and the
 * drill to the main window.
 */
#pragma once
// The main window as the options dialog sees it.

#include "options/optionshost.h"

class TfrmMain;

class TOptionsHostAdapter : public IOptionsHost {
 public:
  explicit TOptionsHostAdapter(TfrmMain& w) : w_(w) {}

  TAgentClass* Speech() override;
  bool CreateSpeechEngine() override;
  void FreeSpeechEngine() override;
  void ApplySpeechSettings() override;
  void SpeakSample(bool english) override;
  void ApplyFileListStyle() override;
  void RepaintDrill() override;
  void EnableSpeechButtons() override;

 private:
  // Borrowed, not owned: the window must outlive the adapter.
  TfrmMain& w_;
};
