#pragma once
// An options host that records what the dialog and the after-close steps ask of the
// main window, in order.

#include <QStringList>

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
  void RepaintDrill() override { calls << QStringLiteral("RepaintDrill"); }
  void EnableSpeechButtons() override { calls << QStringLiteral("EnableSpeechButtons"); }

  TAgentClass* speech = nullptr;
  QStringList calls;
};
