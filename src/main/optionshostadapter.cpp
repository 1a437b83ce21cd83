/*
 * Passes the options dialog's calls straight to the main window and keeps no state of its own.
 */
#include "main/optionshostadapter.h"

#include "drill/drill.h"
#include "drill/drillview.h"
#include "main/ufmain.h"

TAgentClass* TOptionsHostAdapter::Speech() { return w_.Speech(); }

bool TOptionsHostAdapter::CreateSpeechEngine() {
  // The outcome is read from the window afterwards, since the dialog needs a yes or no.
  w_.CreateSpeechEngine();
  return w_.SpeechAvailable();
}

void TOptionsHostAdapter::FreeSpeechEngine() { w_.FreeSpeechEngine(); }

void TOptionsHostAdapter::ApplySpeechSettings() { w_.ApplySpeechSettings(); }

void TOptionsHostAdapter::SpeakSample(bool english) { w_.SpeakSample(english); }

void TOptionsHostAdapter::ApplyFileListStyle() { w_.ApplyFileListStyle(); }

void TOptionsHostAdapter::RepaintDrill() { w_.DrillView().PaintDrill(); }

void TOptionsHostAdapter::EnableSpeechButtons() { w_.SetSpeechButtonsEnabled(true); }
