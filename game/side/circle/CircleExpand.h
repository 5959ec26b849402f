#pragma once

#include "engine/core/Component.h"

namespace game {

// A ring with no rules of its own that grows out of the circle stage's star, turning as it
// grows, and fades away once it is 1.2 times its full size. It grows whether or not the stage
// has started, so rings still on screen when the stage ends keep going while they fade.
class CircleExpand : public engine::Component {
 public:
  // Back to a speck at the centre.
  void Init();
  void FixedUpdate() override;

  float scale() const { return scale_; }

 private:
  float scale_ = 0.01f;
};

}  // namespace game
