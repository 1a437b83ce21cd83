#pragma once
// A speech wrapper on the recording fakes, with the settings the speech tests share.

#include <QObject>
#include <QString>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "shared/codepage.h"
#include "shared/messages.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"
#include "support/fake_speech_controls.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// UTF-8 source text as UTF-16.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Code page 932 byte strings as UTF-16, for comparing with UTF-8 literals.
inline std::vector<QString> Wide(const std::vector<std::string>& texts) {
  std::vector<QString> wide;
  for (const auto& t : texts) wide.push_back(codepage::ToUnicode(t));
  return wide;
}
inline std::vector<QString> Utf8List(const std::vector<const char*>& utf8) {
  std::vector<QString> wide;
  for (const char* t : utf8) wide.push_back(U(t));
  return wide;
}

class RecordingMessenger : public IMessenger {
 public:
  struct Message {
    MsgIcon Icon;
    QString Text;
  };
  void ShowMessage(MsgIcon icon, const QString& text) override { Messages.push_back({icon, text}); }
  std::vector<Message> Messages;
};

// Japanese 200/100 with "Naoko", English 120/130 with "Peter", lead pause 800, rewind 2,
// the character at left 60, top 40.
inline void UseTestSettings(TSettings& settings) {
  settings.SetRecord(TSettingsRecord{});
  settings.SetJpSpeed(200);
  settings.SetJpPitch(100);
  settings.SetEnSpeed(120);
  settings.SetEnPitch(130);
  settings.SetLeadPause(800);
  settings.SetRewindAmount(2);
  settings.SetCharacterTop(40);
  settings.SetCharacterLeft(60);
  settings.SetJpVoiceName("Naoko");
  settings.SetEnVoiceName("Peter");
  settings.SetCharacterFile("/chars/kuma.png");
}

inline std::vector<fakespeech::VoiceMode> TestModes() {
  return {{QStringLiteral("Naoko"), 1041, QStringLiteral("JA-0001")},
          {QStringLiteral("Peter"), 1033, QStringLiteral("EN-0001")}};
}

// The tags that open every utterance, per language under UseTestSettings.
inline const QString kEnglishTags = QStringLiteral("\\Spd=120\\\\Pit=130\\");
inline const QString kJapaneseTags = QStringLiteral("\\Spd=200\\\\Pit=100\\");
inline const QString kLeadPause = QStringLiteral("\\Pau=800\\");

struct SpeechRig {
  SpeechRig() {
    UseTestSettings(settings);
    controls.State.Modes = TestModes();
    speech = std::make_unique<TAgentClass>(controls, messenger, settings);
  }

  // AgentClassCreate, ApplySpeechSettings and (when asked) LoadCharacter; then forgets the log.
  void Start(bool loadCharacter = true, bool show = true) {
    if (!speech->AgentClassCreate(&form)) throw std::runtime_error("AgentClassCreate failed");
    ApplySpeechSettings(speech.get());
    if (loadCharacter) speech->LoadCharacter(show);
    controls.State.ClearLog();
  }

  void Say(bool english, const QString& text) {
    speech->IsEnglish = english;
    speech->SplitText(text);
    speech->Speak();
  }

  // Raises the bookmarks 0 .. last, as speech reaching them does.
  void Reach(int last) const {
    for (int n = 0; n <= last; ++n) controls.State.RaiseBookmark(n);
  }

  fakespeech::FakeCharacter* Character() const { return controls.State.LoadedCharacter(kCharacterId); }
  const std::vector<std::string>& Log() const { return controls.State.Log; }
  const QStringList& Spoken() const { return controls.State.Spoken; }

  QObject form;
  fakespeech::FakeSpeechControls controls;
  RecordingMessenger messenger;
  TSettings settings;
  std::unique_ptr<TAgentClass> speech;
};
