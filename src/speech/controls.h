#pragma once
// The two speech controls the wrapper TAgentClass talks to: the text-to-speech
// control, which lists the voice modes, and the Agent control, which shows the
// character and speaks. The program's own implementation lives in the platform
// layer; tests put fakes in its place. Every call reports failure by throwing
// ControlError, which reaches the caller.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

class QObject;

class ControlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Voice modes, numbered from 1.
class ITextToSpeechControl {
 public:
  virtual ~ITextToSpeechControl() = default;
  virtual int ModeCount() const = 0;
  virtual QString ModeName(int mode) const = 0;
  // 1041 Japanese, 1033 English (United States), 2057 English (United Kingdom), ...
  virtual int LanguageId(int mode) const = 0;
  // The mode's GUID as text without braces.
  virtual QString ModeId(int mode) const = 0;
  // What the learner reads about the mode (engine, voice, accent, sex); empty when the
  // control tells nothing.
  virtual QString ModeDescription(int mode) const {
    static_cast<void>(mode);
    return {};
  }
};

// A loaded character.
class IAgentCharacter {
 public:
  virtual ~IAgentCharacter() = default;
  virtual void SetTop(std::int16_t top) = 0;
  virtual void SetLeft(std::int16_t left) = 0;
  virtual void SetBalloonStyle(int style) = 0;
  virtual bool Visible() const = 0;
  // fast false: animated (faded) in or out.
  virtual void Show(bool fast) = 0;
  virtual void Hide(bool fast) = 0;
  // "{" + mode identifier + "}": later speech uses that voice mode.
  virtual void SetTTSModeID(const QString& modeId) = 0;
  // Queues one speak request of tagged text ("\Spd=n\", "\Pit=n\", "\Pau=n\", "\Mrk=n\").
  virtual void Speak(const QString& taggedText) = 0;
  // Ends the current and all queued requests of the given types ("Speak", or "" for all).
  virtual void StopAll(const QString& types) = 0;
};

// The Agent control: the characters collection and the two events.
class IAgentControl {
 public:
  virtual ~IAgentControl() = default;
  // Loads a character under id from a file (the path may be empty: the built-in character).
  virtual void LoadCharacter(const QString& id, const QString& file) = 0;
  // The loaded character of that id; throws when none is loaded under it.
  virtual std::shared_ptr<IAgentCharacter> Character(const QString& id) = 0;
  virtual void UnloadCharacter(const QString& id) = 0;

  // Raised on the GUI thread when speech reaches a "\Mrk=n\" tag.
  std::function<void(int bookmarkId)> OnBookmark;
  // Raised on the GUI thread when the character has been moved to screen position x, y.
  std::function<void(const QString& characterId, std::int16_t x, std::int16_t y, std::int16_t cause)> OnMove;
};

// Creates the controls; throws ControlError when a control cannot be created
// (no speech engine, no sound output).
class ISpeechControlFactory {
 public:
  virtual ~ISpeechControlFactory() = default;
  virtual std::unique_ptr<IAgentControl> CreateAgent(QObject* owner) = 0;
  virtual std::unique_ptr<ITextToSpeechControl> CreateTextToSpeech(QObject* owner) = 0;
};
