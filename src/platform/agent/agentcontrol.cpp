/*
 * Connects characters, each with its own window, to one shared speech engine. A character forwards
 * speech to the engine with its chosen voice mode, while AgentControl keeps the characters by id.
 * Bookmarks and window moves travel back through queued calls on context_, so OnBookmark and
 * OnMove run later from that object's event loop.
 */
#include "platform/agent/agentcontrol.h"

#include <QMetaObject>
#include <algorithm>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitAgentResources() { Q_INIT_RESOURCE(agent); }

namespace agent {

namespace {

// Limits instead of wrapping: 40000 becomes 32767, not a negative number.
std::int16_t Clamp16(int v) {
  return static_cast<std::int16_t>(std::clamp(v, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

}  // namespace

AgentCharacter::AgentCharacter(AgentControl& control, const QString& id, const QString& file)
    : control_(control), id_(id), window_(std::make_unique<CharacterWindow>(file)) {
  const auto& modes = control_.Engine().Modes();
  // With no installed mode nothing is chosen here, and Speak tests for that.
  if (!modes.empty()) mode_ = &modes.front();
  window_->onMoved = [this](QPoint p, std::int16_t cause) { control_.PostMove(id_, p, cause); };
}

AgentCharacter::~AgentCharacter() = default;

void AgentCharacter::SetTop(std::int16_t top) { window_->MoveTo(QPoint(window_->x(), top)); }

void AgentCharacter::SetLeft(std::int16_t left) { window_->MoveTo(QPoint(left, window_->y())); }

void AgentCharacter::SetBalloonStyle(int style) { balloonStyle_ = style; }

// On screen: shown and not fading out, and the window not closed by the window manager.
bool AgentCharacter::Visible() const { return shown_ && window_->isVisible(); }

void AgentCharacter::Show(bool fast) {
  shown_ = true;
  window_->Appear(fast);
}

void AgentCharacter::Hide(bool fast) {
  shown_ = false;
  window_->Disappear(fast);
}

void AgentCharacter::SetTTSModeID(const QString& modeId) {
  const speechengine::VoiceMode* mode = speechengine::FindModeById(control_.Engine().Modes(), modeId);
  // Thrown before mode_ is assigned, so an unknown id leaves the previous voice in use.
  if (!mode) throw ControlError("There is no voice mode " + modeId.toStdString() + ".");
  mode_ = mode;
}

void AgentCharacter::Speak(const QString& taggedText) {
  if (!mode_) throw ControlError("No voice is installed.");
  control_.Engine().Speak(*mode_, taggedText);
}

// An empty list means everything. "Move, speak" stops speech, "Move" alone does nothing. The
// engine is shared, so the stop is not limited to this character.
void AgentCharacter::StopAll(const QString& types) {
  bool speech = types.trimmed().isEmpty();
  for (const QString& type : types.split(u',')) {
    speech = speech || type.trimmed().compare(u"Speak", Qt::CaseInsensitive) == 0;
  }
  if (speech) control_.Engine().StopAll();
}

AgentControl::AgentControl(speechengine::SpeechEngine& engine) : engine_(engine), context_(std::make_unique<QObject>()) {
  InitAgentResources();
  QObject* context = context_.get();
  listener_ = engine_.AddMarkListener([this, context](const speechengine::MarkEvent& e) {
    // On the sound thread: hand the mark to the GUI thread. A mark of speech
    // stopped in the meantime belongs to an older epoch and is dropped there.
    QMetaObject::invokeMethod(
        context,
        [this, e] {
          // The epoch is compared on delivery, which also catches a stop made while the call was
          // queued.
          if (e.epoch == engine_.Epoch() && OnBookmark) OnBookmark(e.value);
        },
        Qt::QueuedConnection);
  });
}

AgentControl::~AgentControl() {
  // Removed first, so that no new mark arrives while the members go. Calls still queued are
  // discarded with context_.
  engine_.RemoveMarkListener(listener_);
  characters_.clear();
}

void AgentControl::LoadCharacter(const QString& id, const QString& file) {
  // Built before the map is touched: if construction throws, the character already loaded under
  // this id stays.
  auto character = std::make_shared<AgentCharacter>(*this, id, file);
  characters_[id] = std::move(character);
}

std::shared_ptr<IAgentCharacter> AgentControl::Character(const QString& id) {
  const auto it = characters_.find(id);
  if (it == characters_.end()) throw ControlError("No character is loaded as " + id.toStdString() + ".");
  return it->second;
}

void AgentControl::UnloadCharacter(const QString& id) {
  // Erasing drops the map's share; a caller still holding the pointer from Character keeps the
  // object alive.
  if (characters_.erase(id) == 0) throw ControlError("No character is loaded as " + id.toStdString() + ".");
}

void AgentControl::PostMove(const QString& id, QPoint position, std::int16_t cause) {
  QMetaObject::invokeMethod(
      context_.get(),
      [this, id, position, cause] {
        if (OnMove) OnMove(id, Clamp16(position.x()), Clamp16(position.y()), cause);
      },
      Qt::QueuedConnection);
}

}  // namespace agent
