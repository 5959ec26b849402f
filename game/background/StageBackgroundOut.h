#pragma once

#include "engine/core/Routine.h"
#include "game/flow/IStageBackgroundOut.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class StageBackground;

// The main stage's backdrop at a level change: SetData copies the look of the main backdrop
// (sprites, tile sizes, where each tile is, the speed) into its own four layers and plays it
// out through its animator's mask for 2.5 scaled seconds, scrolling on, while the main
// backdrop reveals the new level underneath.
class StageBackgroundOut : public IStageBackgroundOut {
 public:
  // The backdrop it copies: the main stage's.
  StageBackground* data = nullptr;
  engine::SpriteRenderer* back1 = nullptr;
  engine::SpriteRenderer* back2 = nullptr;
  engine::SpriteRenderer* parallax1 = nullptr;
  engine::SpriteRenderer* parallax2 = nullptr;
  // Required: it plays the hide.
  engine::Animator* transitionAnimator = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;

  void SetData() override;
  void TransitionBackgroundOut();
  engine::Routine RemoveMaskInteraction();

  bool isMoving() const { return moving; }

 private:
  float speed = 0.0f;
  float size2 = 0.0f;
  float sizeBack = 0.0f;
  bool moving = false;
};

}  // namespace game
