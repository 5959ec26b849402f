#pragma once

#include "engine/core/Component.h"

namespace game {

// The level-change playout of the main stage's backdrop, as the level logic and the stage base
// see it: SetData takes a snapshot of the main backdrop's look and plays it out while the next
// level's backdrop comes in. It lives in game/background, above both callers.
class IStageBackgroundOut : public engine::Component {
 public:
  virtual void SetData() = 0;
};

}  // namespace game
