#pragma once
// The main window on recording fakes of the speech controls, the dialogs and the wave
// player, with the options dialog opened on it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>

#include "main/optionshostadapter.h"
#include "main/ufmain.h"
#include "options/ufsetoption.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"
#include "support/mainwindowrig.h"
#include "support/mainwindowparts.h"

// The dialog's parts, found by their designer names.
template <class T>
T* Part(const TfrmSetOp& d, const char* name) {
  T* part = d.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(part, nullptr) << name;
  return part;
}
inline TRadioGroup* Radio(const TfrmSetOp& d, const char* name) { return Part<TRadioGroup>(d, name); }
inline TUpDown* UpDown(const TfrmSetOp& d, const char* name) { return Part<TUpDown>(d, name); }
inline QLineEdit* Edit(const TfrmSetOp& d, const char* name) { return Part<QLineEdit>(d, name); }
inline QComboBox* Combo(const TfrmSetOp& d, const char* name) { return Part<QComboBox>(d, name); }
inline QPushButton* Button(const TfrmSetOp& d, const char* name) { return Part<QPushButton>(d, name); }
inline QGroupBox* Group(const TfrmSetOp& d, const char* name) { return Part<QGroupBox>(d, name); }
// The caption colour a voice group is drawn in: grey while it is disabled, else black.
inline QColor CaptionColor(const QGroupBox* group) {
  return group->palette().color(group->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
}

inline const QString kSpeechSetupError = QStringLiteral("読み上げの設定中にエラーが発生しました。");

class OptionsWindowTest : public MainWindowRig {
 protected:
  void SetUp() override {
    ResetSettings();
    ConfigureSettings();
    ASSERT_TRUE(SaveSettings(settings));
    speech.State.Modes = {{QStringLiteral("Naoko"), 1041, QStringLiteral("JA1")},
                          {QStringLiteral("Kenji"), 1041, QStringLiteral("JA2")},
                          {QStringLiteral("Peter"), 1033, QStringLiteral("EN1")},
                          {QStringLiteral("Mike"), 1033, QStringLiteral("EN2")},
                          {QStringLiteral("Oliver"), 2057, QStringLiteral("UK1")}};
    speech.State.Descriptions = {{QStringLiteral("Peter"), QStringLiteral("flite rms (米国・男性)")}};
    ConfigureSpeech();
    StartMainWindow();
  }
  void TearDown() override {
    dialog.reset();
    host.reset();
    w.reset();
  }
  // Settings as stored before the main window starts.
  virtual void ConfigureSettings() {}
  // The fake speech controls before the main window starts.
  virtual void ConfigureSpeech() {}

  void StartMainWindow() {
    LaunchMainWindow();
    host = std::make_unique<TOptionsHostAdapter>(*w);
    messenger.Clear();
  }

  // Closes the main window as the learner does (settings saved), then starts it again
  // on a zeroed record, as a new process would.
  void Restart() {
    dialog.reset();
    host.reset();
    w->close();
    w.reset();
    settings.SetRecord(TSettingsRecord{});
    StartMainWindow();
  }

  TfrmSetOp& OpenDialog() {
    dialog = std::make_unique<TfrmSetOp>(*host, messenger, testServices.fileDialogs, settings);
    return *dialog;
  }

  // Runs ShowOptions from the tool button; inside runs while the dialog is open, then
  // the dialog is closed by "O K" or by its close box.
  void RunShowOptions(const std::function<void(TfrmSetOp&)>& inside, bool closeBox = false) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* open = dynamic_cast<TfrmSetOp*>(QApplication::activeModalWidget());
      if (open == nullptr) {
        ADD_FAILURE() << "the options dialog is not open";
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
      }
      ran = true;
      inside(*open);
      if (closeBox)
        open->close();
      else
        Button(*open, "Button1")->click();
    });
    Button(*w, "ToolButton16")->trigger();
    EXPECT_TRUE(ran);
  }

  void OpenLesson() {
    const std::string bytes = Cp932(QStringLiteral("これはペンです。")) + "\r\nGo home.\r\n\r\n";
    w->LoadLesson(folder.write(QStringLiteral("lesson.txt"), bytes));
    ASSERT_TRUE(w->Drill().HasLesson());
  }

  // A character file the fake control loads.
  QString CharacterPath(const QString& name) const {
    return folder.write(QStringLiteral("Msagent/Chars/") + name, "<svg/>");
  }

  fakespeech::FakeCharacter* Character() const { return speech.State.LoadedCharacter(QStringLiteral("MyChara")); }

  std::unique_ptr<TOptionsHostAdapter> host;
  std::unique_ptr<TfrmSetOp> dialog;
};

// The same without a speech engine: the Agent control cannot be created at start.
class NoSpeechOptionsTest : public OptionsWindowTest {
 protected:
  void ConfigureSpeech() override { speech.State.FailAgent = true; }
  void SetUp() override {
    OptionsWindowTest::SetUp();
    ASSERT_EQ(w->Speech(), nullptr);
  }
};
