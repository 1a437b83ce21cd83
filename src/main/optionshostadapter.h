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
  bool EnglishShown() const override;
  QString& DisplayText() override;
  int CharPos() const override;
  void RepaintDrill() override;
  bool ToolButtonEnabled(const QString& name) const override;
  void EnableToolButton(const QString& name) override;

 private:
  TfrmMain& w_;
};
