#pragma once
// An options host that records what the dialog and the after-close steps ask of the
// main window, in order.

#include <QStringList>
#include <set>

#include "options/optionshost.h"

class TRecordingOptionsHost : public IOptionsHost {
 public:
  TAgentClass* Speech() override { return speech; }
  bool CreateSpeechEngine() override {
    calls << QStringLiteral("CreateSpeechEngine");
    return speech != nullptr;
  }
  void FreeSpeechEngine() override {
    calls << QStringLiteral("FreeSpeechEngine");
    speech = nullptr;
  }
  void ApplySpeechSettings() override { calls << QStringLiteral("ApplySpeechSettings"); }
  void SpeakSample(bool english) override { calls << (english ? QStringLiteral("SpeakSample:en") : QStringLiteral("SpeakSample:ja")); }
  void ApplyFileListStyle() override { calls << QStringLiteral("ApplyFileListStyle"); }
  bool EnglishShown() const override { return englishShown; }
  QString& DisplayText() override { return displayText; }
  int CharPos() const override { return charPos; }
  void RepaintDrill() override { calls << QStringLiteral("RepaintDrill:") + displayText; }
  bool ToolButtonEnabled(const QString& name) const override { return disabled.count(name) == 0; }
  void EnableToolButton(const QString& name) override {
    calls << QStringLiteral("Enable:") + name;
    disabled.erase(name);
  }

  TAgentClass* speech = nullptr;
  bool englishShown = true;
  QString displayText;
  int charPos = 1;
  std::set<QString> disabled;
  QStringList calls;
};
