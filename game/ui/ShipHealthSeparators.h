#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// The marks that cut the health bar into one segment per health point. They sit on this
// object's rectangle, which spans the bar's fill; each is a copy of the template.
class ShipHealthSeparators : public engine::Component {
 public:
  engine::GameObject* separatorTemplate = nullptr;
  // The marks made so far, owned here.
  std::vector<engine::GameObject*> separators;

  void Fields(engine::FieldVisitor& v) override;

  // After every health bar update: rebuilds the marks only when the maximum health changed.
  void UpdateSeparators();
};

}  // namespace game
