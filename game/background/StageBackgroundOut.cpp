/*
 * Plays the old look of the main backdrop out over a level change. SetData copies sprites,
 * heights, sizes and speed from the main backdrop and starts the wipe at once; FixedUpdate scrolls
 * the copy with StageBackground's own helpers until RemoveMaskInteraction switches it off. SetData
 * has to run before the main backdrop's TransitionBackgroundIn, which replaces the sprites and
 * resets the heights that are copied here.
 */
#include "game/background/StageBackgroundOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/background/StageBackground.h"
#include "game/flow/LevelHub.h"

namespace game {

// Speed and tile sizes are not listed, because SetData takes them from the copied backdrop.
void StageBackgroundOut::Fields(engine::FieldVisitor& v) {
  v("data", data);
  v("back1", back1);
  v("back2", back2);
  v("parallax1", parallax1);
  v("parallax2", parallax2);
  v("transitionAnimator", transitionAnimator);
}

void StageBackgroundOut::Awake() { moving = false; }

void StageBackgroundOut::FixedUpdate() {
  if (LevelHub::Instance()->Paused() || !moving) return;
  const float step = StageBackground::ScrollStep(engine::Time::fixedDeltaTime(), speed,
                                                 StageBackground::SpeedFactor());
  const float minY = StageBackground::MinY();
  for (engine::SpriteRenderer* layer : {back1, back2})
    StageBackground::Scroll(layer, step, minY, sizeBack);
  for (engine::SpriteRenderer* layer : {parallax1, parallax2})
    StageBackground::Scroll(layer, 2.0f * step, minY, size2);
}

// Needs data and all four layers on both sides, as none is checked for null.
void StageBackgroundOut::SetData() {
  speed = data->speed;
  const std::pair<engine::SpriteRenderer*, const engine::SpriteRenderer*> layers[] = {
      {back1, data->back1},
      {back2, data->back2},
      {parallax1, data->parallax1},
      {parallax2, data->parallax2}};
  for (const auto& [own, theirs] : layers) {
    own->sprite = theirs->sprite;
    // Only the height is copied; each layer keeps its own x and z.
    StageBackground::SetY(own, theirs->transform()->position().y);
  }
  size2 = data->size2;
  sizeBack = data->sizeBack;
  TransitionBackgroundOut();
}

void StageBackgroundOut::TransitionBackgroundOut() {
  // A second change within the 2.5 seconds starts the wait afresh; the earlier routine would
  // switch the layers off too soon.
  StopAllRoutines();
  moving = true;
  for (engine::SpriteRenderer* layer : {back1, back2, parallax1, parallax2}) {
    layer->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    layer->gameObject()->SetActive(true);
  }
  transitionAnimator->gameObject()->SetActive(true);
  // The animator is sent state 1 here, while StageBackground's own hide sends 3.
  transitionAnimator->SetInteger("AnimState", StageBackground::kAnimReveal);
  StartRoutine(RemoveMaskInteraction());
}

engine::Routine StageBackgroundOut::RemoveMaskInteraction() {
  co_await engine::Wait(StageBackground::kTransitionTime);
  for (engine::SpriteRenderer* layer : {back1, back2, parallax1, parallax2}) {
    layer->maskInteraction = engine::SpriteMaskInteraction::None;
    layer->gameObject()->SetActive(false);
  }
  transitionAnimator->SetInteger("AnimState", StageBackground::kAnimHidden);
  transitionAnimator->gameObject()->SetActive(false);
  // Stops the scrolling, and isMoving reports false from here on.
  moving = false;
}

}  // namespace game
