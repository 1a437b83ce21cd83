#pragma once
// The main window on recording fakes of the speech controls and the wave player.

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <memory>

#include "../drill/recordinghost.h"
#include "browser/librarybrowser.h"
#include "drill/drill.h"
#include "main/ufmain.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"
#include "support/fake_speech_controls.h"
#include "support/recordingmessenger.h"
#include "support/test_services.h"
#include "support/tempdatafolder.h"

inline std::string Cp932(const QString& text) { return codepage::FromUnicode(text).value(); }

class SpeechWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&Settings, 0, sizeof Settings);
    SetDefaultSettings(QSize(1024, 768));
    Settings.ReadMode = TReadMode::English;
    ConfigureSettings();
    ASSERT_TRUE(SaveSettings());
    speech.State.Modes = {{QStringLiteral("Naoko"), 1041, QStringLiteral("JA")},
                          {QStringLiteral("Peter"), 1033, QStringLiteral("EN")}};
    TMainServices services;
    services.Messenger = &messenger;
    services.SpeechFactory = &speech;
    services.WavePlayer = &player;
    w = std::make_unique<TfrmMain>(testServices.Services(services));
    ASSERT_NE(w->FSpeech, nullptr);
    // The folder tree reports its first selection shortly after start-up, and that
    // report empties the drill: let it pass before a test opens a lesson.
    QSignalSpy startupReport(w->Browser->ChangeTimer(), &QTimer::timeout);
    ASSERT_TRUE(startupReport.wait(5000));
    speech.State.ClearLog();
  }
  virtual void ConfigureSettings() {}

  void OpenLesson() {
    const std::string bytes = Cp932(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n\r\n" +
                              Cp932(QStringLiteral("二番目です。")) + "\r\nTwo.\r\n\r\n";
    w->LoadLesson(folder.write(QStringLiteral("lesson.txt"), bytes));
    ASSERT_TRUE(w->FDrill->HasLesson());
  }

  // The full-text utterances spoken so far (each Speak sends the settings first).
  QStringList FullTexts() const {
    QStringList texts;
    for (const QString& t : speech.State.Spoken)
      if (t.contains(QStringLiteral("\\Mrk="))) texts << t;
    return texts;
  }
  // The log entries of the given kind ("Speak", "StopAll", "Show", ...).
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& entry : speech.State.Log)
      if (entry.rfind(kind + ":", 0) == 0) ++n;
    return n;
  }
  fakespeech::FakeCharacter* Character() const { return speech.State.LoadedCharacter(QStringLiteral("MyChara")); }

  TempDataFolder folder;
  fakespeech::FakeSpeechControls speech;
  QStringList cueLog;
  TRecordingWavePlayer player{cueLog};
  TRecordingMessenger messenger;
  TTestServices testServices;
  std::unique_ptr<TfrmMain> w;
};
