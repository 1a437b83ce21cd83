/*
 * Keeps one default object for each service in a hidden parts object and fills the gaps in a
 * caller's service set with pointers to them. The parts keep ownership, so the pointers are good
 * only while the TProgramServices object lives. Settings has no default here and passes through as
 * given.
 */
#include "main/programservices.h"

#include "drill/waveplayer.h"
#include "help/helpviewer.h"
#include "main/statisticsmodule.h"
#include "platform/agent/speechfactory.h"
#include "platform/dialogs/qtdialogs.h"
#include "platform/dialogs/qtmessenger.h"
#include "platform/help/chmhelpviewer.h"
#include "platform/screens/screenplace.h"
#include "platform/sound/sdlwaveplayer.h"

struct TProgramServices::TParts {
  TQtMessenger Messenger;
  TQtQuestioner Questioner;
  TQtInputBox InputBox;
  TQtFileDialogs FileDialogs;
  // Built from Messenger, which must stay declared above it: members are initialised in the order
  // of declaration.
  std::unique_ptr<IHelpViewer> HelpViewer = MakeHelpViewer(Messenger);
  // The sound output opens when it is first asked for, not at start.
  std::unique_ptr<IWavePlayer> WavePlayer;
  std::unique_ptr<ISpeechControlFactory> SpeechFactory = MakeSpeechControlFactory();
  TStatisticsModule StatisticsWindows;
  TDesktopScreens Screens;
};

TProgramServices::TProgramServices() : parts_(std::make_unique<TParts>()) {}
// Defined here, where TParts is complete, because unique_ptr needs the full type to delete it.
TProgramServices::~TProgramServices() = default;

TMainServices TProgramServices::Services(const TMainServices& overrides) {
  TMainServices s = overrides;
  if (!s.Messenger) s.Messenger = &parts_->Messenger;
  if (!s.Questioner) s.Questioner = &parts_->Questioner;
  if (!s.InputBox) s.InputBox = &parts_->InputBox;
  if (!s.FileDialogs) s.FileDialogs = &parts_->FileDialogs;
  if (!s.HelpViewer) s.HelpViewer = parts_->HelpViewer.get();
  if (!s.SpeechFactory) s.SpeechFactory = parts_->SpeechFactory.get();
  if (!s.StatisticsWindows) s.StatisticsWindows = &parts_->StatisticsWindows;
  if (!s.Screens) s.Screens = &parts_->Screens;
  // Made at the first call without an override and then kept; with an override no player is made.
  if (!s.WavePlayer) {
    if (!parts_->WavePlayer) parts_->WavePlayer = MakeWavePlayer();
    s.WavePlayer = parts_->WavePlayer.get();
  }
  return s;
}
