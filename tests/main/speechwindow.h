#pragma once
// The main window on recording fakes of the speech controls and the wave player.

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <memory>

#include "drill/drill.h"
#include "main/ufmain.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"
#include "support/mainwindowrig.h"
#include "support/mainwindowparts.h"

class SpeechWindowTest : public MainWindowRig {
 protected:
  void SetUp() override {
    ResetSettings();
    ConfigureSettings();
    ASSERT_TRUE(SaveSettings(settings));
    speech.State.Modes = {{QStringLiteral("Naoko"), 1041, QStringLiteral("JA")},
                          {QStringLiteral("Peter"), 1033, QStringLiteral("EN")}};
    LaunchMainWindow();
    ASSERT_NE(w->Speech(), nullptr);
  }
  virtual void ConfigureSettings() {}

  void OpenLesson() {
    const std::string bytes = Cp932(QStringLiteral("これはペンです。")) + "\r\nThis is a pen.\r\n\r\n" +
                              Cp932(QStringLiteral("二番目です。")) + "\r\nTwo.\r\n\r\n";
    w->LoadLesson(folder.write(QStringLiteral("lesson.txt"), bytes));
    ASSERT_TRUE(w->Drill().HasLesson());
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
};
