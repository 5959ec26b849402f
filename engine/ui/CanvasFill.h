#pragma once

#include "engine/core/Component.h"

namespace engine {

// Stretches its object's rectangle over the whole screen, whatever the rectangles above it are
// fitted to: a shade inside a panel that keeps to the safe area still darkens the notch and
// home-indicator bands, and one inside a scaled panel still reaches every edge. Turned rectangles
// are not supported (the fill stays axis-aligned to its parent).
class CanvasFill : public Component {
 public:
  void OnEnable() override;
  void LateUpdate() override;

  // Brings the rectangle over the screen now.
  void Fit();
};

}  // namespace engine
