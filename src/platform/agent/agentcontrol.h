#pragma once
// The Agent control of the program: characters shown in windows of their own,
// speaking through the process's speech engine.

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

#include "platform/agent/characterwindow.h"
#include "platform/speechengine/speechengine.h"
#include "speech/controls.h"

namespace agent {

class AgentControl;

class AgentCharacter : public IAgentCharacter {
 public:
  AgentCharacter(AgentControl& control, const QString& id, const QString& file);
  ~AgentCharacter() override;

  void SetTop(std::int16_t top) override;
  void SetLeft(std::int16_t left) override;
  // Only style 0 (no balloon) is drawn; spoken text is never shown.
  void SetBalloonStyle(int style) override;
  bool Visible() const override;
  void Show(bool fast) override;
  void Hide(bool fast) override;
  // Throws ControlError for an identifier that names no installed mode.
  void SetTTSModeID(const QString& modeId) override;
  void Speak(const QString& taggedText) override;
  // "" or "Speak" (any case, in a comma list) ends all speech; other types have nothing to end.
  void StopAll(const QString& types) override;

  int BalloonStyle() const { return balloonStyle_; }
  const speechengine::VoiceMode* Mode() const { return mode_; }
  CharacterWindow* Window() const { return window_.get(); }

 private:
  AgentControl& control_;
  QString id_;
  std::unique_ptr<CharacterWindow> window_;
  const speechengine::VoiceMode* mode_ = nullptr;
  int balloonStyle_ = 1;
  bool shown_ = false;
};

class AgentControl : public IAgentControl {
 public:
  explicit AgentControl(speechengine::SpeechEngine& engine);
  ~AgentControl() override;

  // A character already loaded under the id is replaced.
  void LoadCharacter(const QString& id, const QString& file) override;
  std::shared_ptr<IAgentCharacter> Character(const QString& id) override;
  void UnloadCharacter(const QString& id) override;

  speechengine::SpeechEngine& Engine() { return engine_; }
  // Raises OnMove on the GUI thread after the current event.
  void PostMove(const QString& id, QPoint position, std::int16_t cause);

 private:
  speechengine::SpeechEngine& engine_;
  std::unique_ptr<QObject> context_;  // receiver of the queued events
  int listener_ = 0;
  std::map<QString, std::shared_ptr<AgentCharacter>> characters_;
};

}  // namespace agent
