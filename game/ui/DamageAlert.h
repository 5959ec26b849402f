#pragma once

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// The red overlay that flashes when the ship is hit. It fades out over a second, or down to a
// steady half while the ship is on its last health point in the main stage, and switches
// itself off once it has nothing to show.
class DamageAlert : public engine::Component {
 public:
  // The overlay's group; its alpha is the alert's only state. Found on the object if unset.
  engine::CanvasGroup* canvasGroup = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;

  // Every hit that counts, an absorbed one included.
  void TakeDamage();
  // A new run starts with no alert.
  void ResetDamage();

  // Where the alpha is heading: half on the main stage with exactly one health left, else 0.
  static float TargetAlpha();
  float alpha() const;

 private:
  void SetAlpha(float alpha);
};

}  // namespace game
