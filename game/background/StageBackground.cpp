/*
 * Scrolls a stage's backdrop and wipes it in and out. TransitionBackgroundIn resets the tiles,
 * dresses them for the run's level and starts the motion; FixedUpdate then moves them until the
 * hide ends. Both transitions set the layers' mask mode, drive the animator and leave the end
 * state to RemoveMaskInteraction, which runs after the wait. The static scroll helpers are shared
 * with StageBackgroundOut, so both backdrops move alike.
 */
#include "game/background/StageBackground.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigUI.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/flow/Rounding.h"

namespace game {

namespace {

constexpr const char* kAnimState = "AnimState";

// Without a match the level is 0, which makes ForLevel pick the first entry of a list.
int Level() {
  const MatchData* match = LevelHub::Instance()->MatchData();
  return match ? match->match_level : 0;
}

void Show(engine::SpriteRenderer* layer, const std::vector<engine::SpriteRef>& sprites, int level,
          engine::SpriteMaskInteraction mode) {
  // An empty list gives null, and the layer keeps the sprite it already has.
  if (const engine::SpriteRef* sprite = StageBackground::ForLevel(sprites, level))
    layer->sprite = *sprite;
  layer->gameObject()->SetActive(true);
  layer->maskInteraction = mode;
}

}  // namespace

float StageBackground::SpeedFactor() {
  const MatchData* match = LevelHub::Instance()->MatchData();
  return match ? match->match_speedFactor : 1.0f;
}

float StageBackground::MinY() { return LevelHub::Instance()->configUI->screenOutsideMinY; }

void StageBackground::SetY(engine::SpriteRenderer* layer, float y) {
  glm::vec3 p = layer->transform()->position();
  p.y = y;
  layer->transform()->SetPosition(p);
}

void StageBackground::Fields(engine::FieldVisitor& v) {
  v("cam", cam);
  v("backgroundColor", backgroundColor);
  v("sizeBack", sizeBack);
  v("size2", size2);
  v("back1", back1);
  v("back2", back2);
  v("parallax1", parallax1);
  v("parallax2", parallax2);
  v("staticBack", staticBack);
  v("backgroundColors", backgroundColors);
  v("back1Sprites", back1Sprites);
  v("back2Sprites", back2Sprites);
  v("parallax1Sprites", parallax1Sprites);
  v("parallax2Sprites", parallax2Sprites);
  v("transitionAnimator", transitionAnimator);
  v("speed", speed);
  v("moving", moving);
}

void StageBackground::Awake() {
  // Objects built into a scene that is already running wake before their references are wired;
  // their layers start switched off in the data all the same.
  if (back1) SetStartPos();
  // Drops any value the data gave, so nothing scrolls before TransitionBackgroundIn.
  moving = false;
}

// Switches the layers off and stacks each pair from the screen's bottom. With minY -10 and
// sizeBack 20 the tops go to 10 and 30, so back1 spans -10 to 10 and back2 sits right above it.
// Needs back1 to be set.
void StageBackground::SetStartPos() {
  for (engine::SpriteRenderer* tile : {back1, back2})
    if (tile) tile->bleed = kTileBleed;
  back1->gameObject()->SetActive(false);
  // A static backdrop stops here, so its other three layers may be left unset.
  if (staticBack) return;
  const float minY = MinY();
  SetY(back1, minY + sizeBack);
  back2->gameObject()->SetActive(false);
  SetY(back2, minY + 2.0f * sizeBack);
  parallax1->gameObject()->SetActive(false);
  SetY(parallax1, minY + size2);
  parallax2->gameObject()->SetActive(false);
  SetY(parallax2, minY + 2.0f * size2);
}

float StageBackground::ScrollStep(float fixedStep, float speed, float speedFactor) {
  // Multiplying by -100 turns a positive speed into downward hundredths before rounding. A step of
  // 0.02 s at speed 5 and factor 1.5 gives -15, so -0.15 units; a product that rounds to 0 leaves
  // the tiles still for that step.
  return static_cast<float>(Rounding::HalfEven(fixedStep * speed * speedFactor * -100.0f) / 100.0);
}

float StageBackground::Scrolled(float y, float step, float minY, float size) {
  const float next = y + step;
  // The overshoot is kept, so the pair stays one size apart. With minY -10 and size 20, a tile at
  // -9.95 moved by -0.1 reaches -10.05 and wraps to 29.95. A tile exactly at minY does not wrap
  // yet.
  return next < minY ? minY + 2.0f * size - std::fabs(minY - next) : next;
}

void StageBackground::Scroll(engine::SpriteRenderer* layer, float step, float minY, float size) {
  SetY(layer, Scrolled(layer->transform()->position().y, step, minY, size));
}

void StageBackground::FixedUpdate() {
  if (LevelHub::Instance()->Paused() || !moving || staticBack) return;
  // One rounded step serves all four layers, so the tiles of a pair cannot part through different
  // roundings, and the parallax doubles the rounded value.
  const float step = ScrollStep(engine::Time::fixedDeltaTime(), speed, SpeedFactor());
  const float minY = MinY();
  for (engine::SpriteRenderer* layer : {back1, back2}) Scroll(layer, step, minY, sizeBack);
  for (engine::SpriteRenderer* layer : {parallax1, parallax2})
    Scroll(layer, 2.0f * step, minY, size2);
}

engine::SpriteMaskInteraction StageBackground::MaskMode() const {
  return transitionAnimator ? engine::SpriteMaskInteraction::VisibleInsideMask
                            : engine::SpriteMaskInteraction::None;
}

void StageBackground::SetMaskMode(engine::SpriteMaskInteraction mode) {
  back1->maskInteraction = mode;
  if (staticBack) return;
  back2->maskInteraction = mode;
  parallax1->maskInteraction = mode;
  parallax2->maskInteraction = mode;
}

void StageBackground::TransitionBackgroundIn() {
  // A hide still waiting would otherwise switch the new backdrop off partway through its stay.
  StopAllRoutines();
  SetStartPos();
  moving = true;
  const int level = Level();
  if (const glm::vec4* colour = ForLevel(backgroundColors, level)) cam->backgroundColor = *colour;
  const engine::SpriteMaskInteraction mode = MaskMode();
  Show(back1, back1Sprites, level, mode);
  if (!staticBack) {
    Show(back2, back2Sprites, level, mode);
    Show(parallax1, parallax1Sprites, level, mode);
    Show(parallax2, parallax2Sprites, level, mode);
  }
  // Without an animator the layers were shown unmasked, so no routine is needed to clean up.
  if (transitionAnimator) {
    transitionAnimator->gameObject()->SetActive(true);
    transitionAnimator->SetInteger(kAnimState, kAnimReveal);
    StartRoutine(RemoveMaskInteraction(false));
  }
}

void StageBackground::TransitionBackgroundOut() {
  // Cancels a reveal's pending cleanup, which would take the mask off in the middle of the hide.
  StopAllRoutines();
  SetMaskMode(MaskMode());
  // A backdrop that is not showing has nothing to wipe away: its mask would only cost a
  // screenful of fill (every stage is cleaned at each run start).
  if (transitionAnimator && back1->gameObject()->activeSelf()) {
    transitionAnimator->gameObject()->SetActive(true);
    transitionAnimator->SetInteger(kAnimState, kAnimHide);
  }
  // Runs even when no wipe plays, since it is what switches the layers off. Until then moving
  // stays true and the backdrop scrolls on.
  StartRoutine(RemoveMaskInteraction(true));
}

engine::Routine StageBackground::RemoveMaskInteraction(bool hide) {
  co_await engine::Wait(kTransitionTime);
  SetMaskMode(engine::SpriteMaskInteraction::None);
  if (hide) {
    back1->gameObject()->SetActive(false);
    moving = false;
    if (!staticBack) {
      back2->gameObject()->SetActive(false);
      parallax1->gameObject()->SetActive(false);
      parallax2->gameObject()->SetActive(false);
    }
  }
  if (transitionAnimator) {
    // A reveal goes from state 1 to 2 and a hide from 3 to 0, each before the animator's object is
    // switched off.
    transitionAnimator->SetInteger(kAnimState, hide ? kAnimHidden : kAnimShown);
    transitionAnimator->gameObject()->SetActive(false);
  }
}

}  // namespace game
