#include "main/optionshostadapter.h"

#include "drill/drill.h"
#include "drill/drillview.h"
#include "main/ufmain.h"

TAgentClass* TOptionsHostAdapter::Speech() { return w_.Speech(); }

bool TOptionsHostAdapter::CreateSpeechEngine() {
  w_.CreateSpeechEngine();
  return w_.SpeechAvailable();
}

void TOptionsHostAdapter::FreeSpeechEngine() { w_.FreeSpeechEngine(); }

void TOptionsHostAdapter::ApplySpeechSettings() { w_.ApplySpeechSettings(); }

void TOptionsHostAdapter::SpeakSample(bool english) { w_.SpeakSample(english); }

void TOptionsHostAdapter::ApplyFileListStyle() { w_.ApplyFileListStyle(); }

bool TOptionsHostAdapter::EnglishShown() const { return w_.EnglishShown(); }

QString& TOptionsHostAdapter::DisplayText() { return w_.DrillDisplayText(); }

int TOptionsHostAdapter::CharPos() const { return w_.Drill().FCharPos; }

void TOptionsHostAdapter::RepaintDrill() { w_.DrillView().PaintDrill(); }

bool TOptionsHostAdapter::ToolButtonEnabled(const QString& name) const { return w_.SpeechButtonEnabled(name); }

void TOptionsHostAdapter::EnableToolButton(const QString& name) { w_.EnableSpeechButton(name); }
