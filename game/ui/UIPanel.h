#pragma once

#include "engine/core/Component.h"

namespace game {

// The shape every panel shares: showing runs the enter transition of the panel's object,
// hiding its leave transition. UILogic alone decides which panel is up. Each panel refreshes
// its own content before it enters.
class UIPanel : public engine::Component {
 public:
  // Up or on its way up: switched on and not leaving.
  bool IsShown() const;

 protected:
  void ShowPanel(bool show);
};

}  // namespace game
