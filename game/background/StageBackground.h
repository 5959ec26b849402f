#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMaskInteraction.h"
#include "game/stages/IStageBackground.h"

namespace engine {
class Animator;
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A stage's backdrop: a back layer and a parallax layer, each two tiles stacked on top of each
// other that scroll down and wrap, the parallax twice as fast. The sprites and the camera's
// colour follow the run's level. A stage start reveals it through the animator's sprite mask,
// a stage clean hides it the same way; each takes 2.5 scaled seconds.
//
// The tiles' y is their top edge (their sprites have their pivot at the top), so a tile wraps
// once it is wholly below the screen, and two tiles of sizeBack (size2) cover any screen no
// taller than sizeBack.
class StageBackground : public IStageBackground {
 public:
  static constexpr float kTransitionTime = 2.5f;
  // The animator's "AnimState": reveal, shown, hide, hidden.
  static constexpr int kAnimReveal = 1;
  static constexpr int kAnimShown = 2;
  static constexpr int kAnimHide = 3;
  static constexpr int kAnimHidden = 0;
  // World units each back tile is drawn past its edges. The two tiles scroll by separate float
  // sums, so the upper one's bottom and the lower one's top drift apart by rounding (a few
  // thousandths of a unit over a stage), and a pixel row whose centre falls between them would
  // show what lies behind; the bleed, a fraction of a texel, makes them overlap instead.
  static constexpr float kTileBleed = 0.05f;

  engine::Camera* cam = nullptr;
  // The designer's colour of the stage; the camera takes backgroundColors.
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  float sizeBack = 0.0f;
  float size2 = 0.0f;
  engine::SpriteRenderer* back1 = nullptr;
  engine::SpriteRenderer* back2 = nullptr;
  engine::SpriteRenderer* parallax1 = nullptr;
  engine::SpriteRenderer* parallax2 = nullptr;
  // Only back1 shows and nothing scrolls.
  bool staticBack = false;
  // Per level, indexed by the run's level clamped to the list.
  std::vector<glm::vec4> backgroundColors;
  std::vector<engine::SpriteRef> back1Sprites;
  std::vector<engine::SpriteRef> back2Sprites;
  std::vector<engine::SpriteRef> parallax1Sprites;
  std::vector<engine::SpriteRef> parallax2Sprites;
  // Optional: without it nothing is masked and the hide only waits before switching off.
  engine::Animator* transitionAnimator = nullptr;
  float speed = 0.0f;
  bool moving = false;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;

  void SetStartPos();
  void SetSpeed(float s) override { speed = s; }
  void TransitionBackgroundIn() override;
  void TransitionBackgroundOut() override;
  engine::Routine RemoveMaskInteraction(bool hide);

  // The whole hundredths of a world unit that a tile moves in one fixed step (negative is down).
  static float ScrollStep(float fixedStep, float speed, float speedFactor);
  // Moves a tile whose top is at y by step, wrapping it two tiles up once it is below minY.
  static float Scrolled(float y, float step, float minY, float size);
  static void Scroll(engine::SpriteRenderer* layer, float step, float minY, float size);
  static void SetY(engine::SpriteRenderer* layer, float y);
  // The bottom of the visible screen, where tiles wrap.
  static float MinY();
  // The run's speed factor; 1 outside a run.
  static float SpeedFactor();
  // The entry of a per-level list for a level, the nearest end when the level is beyond it.
  template <class T>
  static const T* ForLevel(const std::vector<T>& list, int level) {
    if (list.empty()) return nullptr;
    const int last = static_cast<int>(list.size()) - 1;
    return &list[static_cast<size_t>(level < 0 ? 0 : level > last ? last : level)];
  }

 private:
  void SetMaskMode(engine::SpriteMaskInteraction mode);
  engine::SpriteMaskInteraction MaskMode() const;
};

}  // namespace game
