// The main window's speech: the engine wrapper, the read mode and what a read
// request speaks.
#include <QAction>
#include <QTabWidget>

#include "drill/drill.h"
#include "main/spokenwordadapter.h"
#include "main/ufmain.h"
#include "reading/readingmemo.h"
#include "shared/settings.h"
#include "speech/speechrequests.h"
#include "speech/uuagentclass.h"

// The table holds member pointers, not buttons, so it can be static and the returned span stays
// valid after the call. ToolButton19, which stands for no read mode, is not in it and so keeps its
// state when the speech buttons are disabled.
std::span<QAction* TfrmMain::* const> TfrmMain::SpeechButtons() {
  static QAction* TfrmMain::* const buttons[] = {
      &TfrmMain::ToolButton2,  &TfrmMain::ToolButton5,  &TfrmMain::ToolButton26, &TfrmMain::ToolButton9,
      &TfrmMain::ToolButton21, &TfrmMain::ToolButton22, &TfrmMain::ToolButton24, &TfrmMain::ToolButton33,
      &TfrmMain::ToolButton34, &TfrmMain::ToolButton35, &TfrmMain::ToolButton40};
  return buttons;
}

// With an engine the buttons follow the stored mode. Without one the setting itself is overwritten
// with None, so an earlier Japanese or English choice is not kept in the settings.
void TfrmMain::SetReadModeButtons() {
  if (FSpeech) {
    if (settings_.ReadMode() == TReadMode::Japanese) {
      ToolButton2->setChecked(true);
    } else if (settings_.ReadMode() == TReadMode::English) {
      ToolButton9->setChecked(true);
    } else {
      ToolButton19->setChecked(true);
      ToolButton21->setEnabled(false);
      ToolButton22->setEnabled(false);
    }
  } else {
    ToolButton19->setChecked(true);
    settings_.SetReadMode(TReadMode::None);
    SetSpeechButtonsEnabled(false);
    AddSpeechUnavailableEntry();
  }
}

void TfrmMain::SetSpeechButtonsEnabled(bool enabled) {
  for (QAction* TfrmMain::*button : SpeechButtons()) (this->*button)->setEnabled(enabled);
}

void TfrmMain::AddSpeechUnavailableEntry() {
  Memo1->appendPlainText(drilltexts::kSpeechUnavailable + QStringLiteral("\n") + drilltexts::kSpeechNeedsInstall);
}

void TfrmMain::CreateSpeechEngine() {
  // The leading :: selects the free function. Without it the name would find this member function.
  FSpeech = ::CreateSpeechEngine(this, *services_.SpeechFactory, *this, settings_);
  // A new engine (from the options dialog too) reports its progress to the lit word.
  if (FSpokenWord) FSpokenWord->Attach();
}

// Only a ControlError is swallowed here, and the pointer is reset after it too. A second call
// finds null and returns at once.
void TfrmMain::FreeSpeechEngine() {
  if (!FSpeech) return;
  try {
    FSpeech->AgentClassFree();
  } catch (const ControlError&) {
    // The controls go with the wrapper either way.
  }
  FSpeech.reset();
}

void TfrmMain::ApplySpeechSettings() { ::ApplySpeechSettings(FSpeech.get()); }

// A ControlError ends the rest of the passed call and becomes an error box. Other exceptions go
// through to the caller.
void TfrmMain::GuardSpeech(const std::function<void()>& call) {
  try {
    call();
  } catch (const ControlError& error) {
    ShowMessage(MsgIcon::Error, QString::fromLocal8Bit(error.what()));
  }
}

// Takes a snapshot of the window and the drill, lets PlanSpeech decide from that snapshot alone,
// then carries out the plan. The engine is touched only in the last step.
void TfrmMain::CarryOut(TSpeechRequest request) {
  TSpeechState state;
  state.HasSpeech = FSpeech != nullptr;
  state.WritePage = PageControl1->currentWidget() == TabSheet1;
  // The mode comes from the buttons, not from the settings. Neither button checked gives None.
  state.Mode = ToolButton2->isChecked()   ? TReadMode::Japanese
               : ToolButton9->isChecked() ? TReadMode::English
                                          : TReadMode::None;
  state.ReadAfterWaiting = FDrill->ReadAfterPending();
  state.Japanese = FDrill->FJapanese;
  state.English = FDrill->FEnglish;
  state.ReadText = FReadText;
  const TSpeechPlan plan = PlanSpeech(request, state);
  // The notice has to come before the engine test, because without an engine nothing below that
  // test runs.
  if (plan.ShowUnavailable) ShowMessage(MsgIcon::Information, drilltexts::kReadingNeedsInstall);
  if (!FSpeech) return;
  // This runs after the state was copied, so the plan still saw the waiting read. It is outside
  // GuardSpeech, so an error from it would not be shown here.
  if (plan.FlushWaiting) FDrill->FlushReadAfter();
  GuardSpeech([this, &plan] {
    if (plan.StopFirst) FSpeech->StopSpeaking();
    // The character is loaded only when there is none yet. If loading throws a ControlError, the
    // guard skips the speaking as well.
    if (plan.LoadCharacter && !FSpeech->Character) FSpeech->LoadCharacter(true);
    if (!plan.Speak) return;
    // The language is set before SplitText and Speak, so that both run with the language of this
    // request and not that of the previous one.
    FSpeech->IsEnglish = plan.Speak->English;
    FSpeech->SplitText(plan.Speak->Text);
    FSpeech->Speak();
  });
}

void TfrmMain::SpeakCurrent() { CarryOut(TSpeechRequest::Current); }

void TfrmMain::SpeakSample(bool AEnglish) {
  CarryOut(AEnglish ? TSpeechRequest::EnglishSample : TSpeechRequest::JapaneseSample);
}

void TfrmMain::SpeakProblemLine(QAction* button) {
  CarryOut(button == ToolButton5 ? TSpeechRequest::JapaneseLine : TSpeechRequest::EnglishLine);
}

// Any sender other than ToolButton2 and ToolButton9 selects None. ToolButton21 and ToolButton22
// are enabled only while a mode is set, the same rule SetReadModeButtons applies when an engine
// exists.
void TfrmMain::ToolButton9Click(QAction* sender) {
  settings_.SetReadMode(sender == ToolButton2   ? TReadMode::Japanese
                      : sender == ToolButton9 ? TReadMode::English
                                              : TReadMode::None);
  if (settings_.ReadMode() == TReadMode::None) {
    ToolButton21->setEnabled(false);
    ToolButton22->setEnabled(false);
    if (FSpeech) GuardSpeech([this] { FSpeech->ShowCharacter(false); });
  } else {
    // The character shows itself when it next speaks.
    ToolButton21->setEnabled(true);
    ToolButton22->setEnabled(true);
  }
}

void TfrmMain::ToolButton5Click() { SpeakProblemLine(ToolButton5); }

void TfrmMain::ToolButton26Click() { SpeakProblemLine(ToolButton26); }

void TfrmMain::SpeakJapaneseLine() { ToolButton5Click(); }
void TfrmMain::SpeakEnglishLine() { ToolButton26Click(); }
