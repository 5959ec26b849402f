#pragma once

#include "engine/core/Component.h"

namespace game {

// What a stage asks of its backdrop. The backdrop itself (game/background) sits above the
// stages, so they reach it through this face only: the stage base reveals it at every start
// and hides it at every clean, and each stage sets how fast it scrolls.
class IStageBackground : public engine::Component {
 public:
  virtual void TransitionBackgroundIn() = 0;
  virtual void TransitionBackgroundOut() = 0;
  // World units per second before the run's speed factor. The one way to set the scroll.
  virtual void SetSpeed(float s) = 0;
};

}  // namespace game
