#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace base {

// A number label that counts toward a target instead of jumping to it (coins in the HUD and
// the shop). Callers write count; the label moves showCount toward it by up to step units per
// second and shows it.
class BaseCounterLabelUI : public engine::Component {
 public:
  bool useScaledTime = false;
  int count = 0;
  int step = 1000;
  int showCount = 0;
  // The text on the same object, found at creation.
  engine::Text* text = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  // A label that was off snaps to its target: a freshly shown counter shows the value at once.
  void OnEnable() override;
  void Update() override;

  // Writes showCount into the text.
  void ShowCount();
};

}  // namespace base
