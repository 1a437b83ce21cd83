#pragma once
// The main window on recording fakes of the speech controls, the messenger and the
// wave player, the other dialogs from TTestServices.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QStringList>
#include <QTimer>
#include <cstring>
#include <memory>

#include "../drill/recordinghost.h"
#include "browser/librarybrowser.h"
#include "main/ufmain.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "support/fake_speech_controls.h"
#include "support/mainwindowparts.h"
#include "support/recordingmessenger.h"
#include "support/tempdatafolder.h"
#include "support/test_services.h"

inline std::string Cp932(const QString& text) { return codepage::FromUnicode(text).value(); }

class MainWindowRig : public ::testing::Test {
 protected:
  // A zeroed record with the defaults for a 1024 x 768 screen, read aloud in English.
  void ResetSettings() {
    settings.SetRecord(TSettingsRecord{});
    SetDefaultSettings(settings, QSize(1024, 768));
    settings.SetReadMode(TReadMode::English);
  }

  // Starts the main window on the fakes and clears the speech log of its start.
  void LaunchMainWindow() {
    TMainServices services;
    services.Messenger = &messenger;
    services.SpeechFactory = &speech;
    services.WavePlayer = &player;
    w = std::make_unique<TfrmMain>(testServices.Services(services));
    // The folder tree reports its first selection shortly after start-up, and that
    // report empties the drill: let it pass before a test opens a lesson.
    QSignalSpy startupReport(Library(*w)->ChangeTimer(), &QTimer::timeout);
    ASSERT_TRUE(startupReport.wait(5000));
    speech.State.ClearLog();
  }

  // Shows the window and makes it the active one: only then does it preview keys.
  void ShowActive() {
    if (w->isActiveWindow()) return;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  // Keys as the learner types them, into the drill area.
  void Type(const char* keys) {
    ShowActive();
    QTest::keyClicks(View(*w), QString::fromLatin1(keys));
  }
  void Press(Qt::Key key) {
    ShowActive();
    QTest::keyClick(View(*w), key);
  }

  TempDataFolder folder;
  fakespeech::FakeSpeechControls speech;
  QStringList cueLog;
  TRecordingWavePlayer player{cueLog};
  TRecordingMessenger messenger;
  TTestServices testServices;
  TSettings& settings = testServices.settings;
  std::unique_ptr<TfrmMain> w;
};
