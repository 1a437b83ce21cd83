#include "main/optionshostadapter.h"

#include "browser/librarybrowser.h"
#include "drill/drill.h"
#include "drill/drillview.h"
#include "main/ufmain.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"

TAgentClass* TOptionsHostAdapter::Speech() { return w_.FSpeech.get(); }

bool TOptionsHostAdapter::CreateSpeechEngine() {
  w_.CreateSpeechEngine();
  return w_.FSpeech != nullptr;
}

void TOptionsHostAdapter::FreeSpeechEngine() {
  if (!w_.FSpeech) return;
  try {
    w_.FSpeech->AgentClassFree();
  } catch (const ControlError&) {
    // The controls go with the wrapper either way.
  }
  w_.FSpeech.reset();
}

void TOptionsHostAdapter::ApplySpeechSettings() { w_.ApplySpeechSettings(); }

void TOptionsHostAdapter::SpeakSample(bool english) { w_.SpeakSample(english); }

void TOptionsHostAdapter::ApplyFileListStyle() { w_.Browser->SetViewStyle(w_.Settings().FileListStyle()); }

void TOptionsHostAdapter::RepaintDrill() { w_.PaintBox1->PaintDrill(); }

void TOptionsHostAdapter::EnableSpeechButtons() { w_.SetSpeechButtonsEnabled(true); }
