#include "main/optionshostadapter.h"

#include <QAction>
#include <utility>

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

bool TOptionsHostAdapter::EnglishShown() const { return w_.ToolButton1->isChecked(); }

QString& TOptionsHostAdapter::DisplayText() { return w_.FDrill->FDisplayText; }

int TOptionsHostAdapter::CharPos() const { return w_.FDrill->FCharPos; }

void TOptionsHostAdapter::RepaintDrill() { w_.PaintBox1->PaintDrill(); }

QAction* TOptionsHostAdapter::ToolButton(const QString& name) const {
  const std::pair<const char*, QAction* TfrmMain::*> buttons[] = {
      {"ToolButton2", &TfrmMain::ToolButton2},   {"ToolButton5", &TfrmMain::ToolButton5},
      {"ToolButton26", &TfrmMain::ToolButton26}, {"ToolButton9", &TfrmMain::ToolButton9},
      {"ToolButton21", &TfrmMain::ToolButton21}, {"ToolButton22", &TfrmMain::ToolButton22},
      {"ToolButton24", &TfrmMain::ToolButton24}, {"ToolButton33", &TfrmMain::ToolButton33},
      {"ToolButton34", &TfrmMain::ToolButton34}, {"ToolButton35", &TfrmMain::ToolButton35},
      {"ToolButton40", &TfrmMain::ToolButton40}};
  for (const auto& [buttonName, member] : buttons)
    if (name == QLatin1String(buttonName)) return w_.*member;
  return nullptr;
}

bool TOptionsHostAdapter::ToolButtonEnabled(const QString& name) const {
  QAction* button = ToolButton(name);
  return button == nullptr || button->isEnabled();
}

void TOptionsHostAdapter::EnableToolButton(const QString& name) {
  if (QAction* button = ToolButton(name)) button->setEnabled(true);
}
