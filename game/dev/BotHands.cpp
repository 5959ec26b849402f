/*
 * Turns the bot's decisions into queued input events and remembers which keys it holds and when
 * each last changed. Press and Release send an event only on a real change, and Hold builds on
 * them to keep a key down over many frames. Panel buttons are tapped by position, after a check
 * that the tap would land on them.
 */
#include "game/dev/BotHands.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

engine::Key KeyOf(BotHands::Button b) {
  return b == BotHands::kLeft ? engine::Key::LeftArrow : engine::Key::RightArrow;
}

void Queue(const engine::InputEvent& e) { engine::Engine::Current().QueueInput(e); }

// Starts at the object itself, so a graphic on the button counts as well as one on a child such as
// its label.
bool Inside(const engine::GameObject* object, const engine::GameObject* ancestor) {
  for (const engine::Transform* t = &object->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

}  // namespace

void BotHands::Press(Button b) {
  if (held_[b]) return;
  Queue(engine::InputEvent::KeyChange(KeyOf(b), true));
  held_[b] = true;
  changed_[b] = engine::Time::frameCount();
}

void BotHands::Release(Button b) {
  if (!held_[b]) return;
  Queue(engine::InputEvent::KeyChange(KeyOf(b), false));
  held_[b] = false;
  changed_[b] = engine::Time::frameCount();
}

// A held key is lifted first, so the game gets a fresh press. The bot counts the key as up
// afterwards.
void BotHands::Tap(Button b) {
  Release(b);
  Queue(engine::InputEvent::KeyChange(KeyOf(b), true));
  Queue(engine::InputEvent::KeyChange(KeyOf(b), false));
  changed_[b] = engine::Time::frameCount();
}

void BotHands::ReleaseBoth() {
  Release(kLeft);
  Release(kRight);
}

void BotHands::Hold(Button b, bool want, bool gameHolds) {
  // Waiting for settled() matters: a press made in frame 10 may not show in the game before frame
  // 12, and without the wait frame 11 would lift it again as refused.
  if (want && held_[b] && !gameHolds && settled(b)) {
    Release(b);
    return;
  }
  if (want)
    Press(b);
  else
    Release(b);
}

bool BotHands::settled(Button b) const {
  // Queued in frame n, delivered at the start of n + 1 and acted on during it; the bot may run
  // before the code that acts on it, so n + 2 is the first frame sure to show the result.
  return engine::Time::frameCount() - changed_[b] >= 2;
}

bool BotHands::Click(engine::GameObject* button, std::string& why) {
  auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || !button->activeInHierarchy()) {
    why = "the button is not on screen";
    return false;
  }
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  const glm::vec2 middle = glm::vec2(corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  engine::EventSystem* events = engine::EventSystem::Current();
  // The raycast gives the graphic that would receive the touch, so a popup over the button makes
  // the click fail with that object's name.
  engine::Graphic* hit = events ? events->Raycast(middle) : nullptr;
  if (!hit || !Inside(hit->gameObject(), button)) {
    why = hit ? "covered by " + hit->gameObject()->name : "nothing to touch there";
    return false;
  }
  Queue(engine::InputEvent::Touched(kFinger, engine::TouchPhase::Began, middle));
  Queue(engine::InputEvent::Touched(kFinger, engine::TouchPhase::Ended, middle));
  return true;
}

}  // namespace game
