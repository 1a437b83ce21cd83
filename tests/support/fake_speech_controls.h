#pragma once
// Recording fakes of the two speech controls and their factory.
//
// FakeSpeechControls is handed to the code under test as its ISpeechControlFactory.
// Its State outlives the controls it creates and records, in order, every call made
// on the Agent control and its characters and the creation and destruction of both
// controls, as short texts:
//   "CreateAgent", "CreateTextToSpeech", "DestroyAgent", "DestroyTextToSpeech",
//   "Load:<id>:<file>", "Character:<id>", "Unload:<id>",
//   "SetTop:<n>", "SetLeft:<n>", "SetBalloonStyle:<n>",
//   "Show:animated" / "Show:fast", "Hide:animated" / "Hide:fast",
//   "SetTTSModeID:<id>", "Speak:<text>", "StopAll:<types>".
// Reads (Visible, the voice modes) are not recorded. Spoken texts are also kept in
// State.Spoken. A call whose name (the part before the first ':') is in
// State.FailCalls throws ControlError after it has been recorded; loading an id that
// is already loaded, and fetching or unloading one that is not, throw as well.
// State.RaiseBookmark and State.RaiseMove fire the Agent control's events.

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "speech/controls.h"

namespace fakespeech {

struct VoiceMode {
  QString Name;
  int LanguageId = 0;
  QString ModeId;
};

class FakeAgentControl;
class FakeTextToSpeech;
class FakeCharacter;

struct SpeechState {
  // Configuration.
  std::vector<VoiceMode> Modes;
  std::map<QString, QString> Descriptions;  // of some of the modes, by name
  bool FailAgent = false;         // CreateAgent throws
  bool FailTextToSpeech = false;  // CreateTextToSpeech throws
  std::set<std::string> FailCalls;

  // Record.
  std::vector<std::string> Log;
  QStringList Spoken;
  std::map<QString, std::shared_ptr<FakeCharacter>> Loaded;
  FakeAgentControl* Agent = nullptr;  // the live Agent control, null when there is none
  FakeTextToSpeech* TextToSpeech = nullptr;
  QObject* AgentOwner = nullptr;
  QObject* TextToSpeechOwner = nullptr;

  void Record(const std::string& name, const QString& arg) {
    Log.push_back(name + ":" + arg.toStdString());
    if (FailCalls.count(name) != 0) throw ControlError("fake failure: " + name);
  }

  // The loaded character of that id, or null.
  FakeCharacter* LoadedCharacter(const QString& id) const {
    auto it = Loaded.find(id);
    return it == Loaded.end() ? nullptr : it->second.get();
  }

  void RaiseBookmark(int bookmarkId) const;
  void RaiseMove(const QString& characterId, std::int16_t x, std::int16_t y, std::int16_t cause = 2) const;
  void ClearLog() {
    Log.clear();
    Spoken.clear();
  }
};

class FakeCharacter : public IAgentCharacter {
 public:
  FakeCharacter(SpeechState& state, QString file) : File(std::move(file)), state_(state) {}

  void SetTop(std::int16_t top) override {
    state_.Record("SetTop", QString::number(top));
    Top = top;
  }
  void SetLeft(std::int16_t left) override {
    state_.Record("SetLeft", QString::number(left));
    Left = left;
  }
  void SetBalloonStyle(int style) override {
    state_.Record("SetBalloonStyle", QString::number(style));
    BalloonStyle = style;
  }
  bool Visible() const override { return IsVisible; }
  void Show(bool fast) override {
    state_.Record("Show", fast ? QStringLiteral("fast") : QStringLiteral("animated"));
    IsVisible = true;
  }
  void Hide(bool fast) override {
    state_.Record("Hide", fast ? QStringLiteral("fast") : QStringLiteral("animated"));
    IsVisible = false;
  }
  void SetTTSModeID(const QString& modeId) override {
    state_.Record("SetTTSModeID", modeId);
    TTSModeID = modeId;
  }
  void Speak(const QString& taggedText) override {
    state_.Record("Speak", taggedText);
    state_.Spoken.push_back(taggedText);
  }
  void StopAll(const QString& types) override { state_.Record("StopAll", types); }

  QString File;
  std::int16_t Top = 0;
  std::int16_t Left = 0;
  int BalloonStyle = -1;
  bool IsVisible = false;
  QString TTSModeID;

 private:
  SpeechState& state_;
};

class FakeAgentControl : public IAgentControl {
 public:
  explicit FakeAgentControl(SpeechState& state) : state_(state) { state_.Agent = this; }
  ~FakeAgentControl() override {
    state_.Agent = nullptr;
    state_.Loaded.clear();
    state_.Log.push_back("DestroyAgent");
  }
  FakeAgentControl(const FakeAgentControl&) = delete;
  FakeAgentControl& operator=(const FakeAgentControl&) = delete;

  void LoadCharacter(const QString& id, const QString& file) override {
    state_.Record("Load", id + QStringLiteral(":") + file);
    if (state_.Loaded.count(id) != 0) throw ControlError("already loaded: " + id.toStdString());
    state_.Loaded[id] = std::make_shared<FakeCharacter>(state_, file);
  }
  std::shared_ptr<IAgentCharacter> Character(const QString& id) override {
    state_.Record("Character", id);
    auto it = state_.Loaded.find(id);
    if (it == state_.Loaded.end()) throw ControlError("not loaded: " + id.toStdString());
    return it->second;
  }
  void UnloadCharacter(const QString& id) override {
    state_.Record("Unload", id);
    if (state_.Loaded.erase(id) == 0) throw ControlError("not loaded: " + id.toStdString());
  }

 private:
  SpeechState& state_;
};

class FakeTextToSpeech : public ITextToSpeechControl {
 public:
  explicit FakeTextToSpeech(SpeechState& state) : state_(state) { state_.TextToSpeech = this; }
  ~FakeTextToSpeech() override {
    state_.TextToSpeech = nullptr;
    state_.Log.push_back("DestroyTextToSpeech");
  }
  FakeTextToSpeech(const FakeTextToSpeech&) = delete;
  FakeTextToSpeech& operator=(const FakeTextToSpeech&) = delete;

  int ModeCount() const override { return static_cast<int>(state_.Modes.size()); }
  QString ModeName(int mode) const override { return At(mode).Name; }
  int LanguageId(int mode) const override { return At(mode).LanguageId; }
  QString ModeId(int mode) const override { return At(mode).ModeId; }
  QString ModeDescription(int mode) const override {
    const auto found = state_.Descriptions.find(At(mode).Name);
    return found == state_.Descriptions.end() ? QString() : found->second;
  }

 private:
  const VoiceMode& At(int mode) const {
    if (mode < 1 || mode > ModeCount()) throw ControlError("no such mode: " + std::to_string(mode));
    return state_.Modes[static_cast<std::size_t>(mode - 1)];
  }
  SpeechState& state_;
};

inline void SpeechState::RaiseBookmark(int bookmarkId) const {
  if (Agent != nullptr && Agent->OnBookmark) Agent->OnBookmark(bookmarkId);
}

inline void SpeechState::RaiseMove(const QString& characterId, std::int16_t x, std::int16_t y,
                                   std::int16_t cause) const {
  if (Agent != nullptr && Agent->OnMove) Agent->OnMove(characterId, x, y, cause);
}

class FakeSpeechControls : public ISpeechControlFactory {
 public:
  std::unique_ptr<IAgentControl> CreateAgent(QObject* owner) override {
    State.Log.push_back("CreateAgent");
    if (State.FailAgent) throw ControlError("the Agent control is not installed");
    State.AgentOwner = owner;
    return std::make_unique<FakeAgentControl>(State);
  }
  std::unique_ptr<ITextToSpeechControl> CreateTextToSpeech(QObject* owner) override {
    State.Log.push_back("CreateTextToSpeech");
    if (State.FailTextToSpeech) throw ControlError("the text-to-speech control is not installed");
    State.TextToSpeechOwner = owner;
    return std::make_unique<FakeTextToSpeech>(State);
  }

  SpeechState State;
};

}  // namespace fakespeech
