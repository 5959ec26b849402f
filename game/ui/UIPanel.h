#pragma once

#include <functional>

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
  // Runs action on a click of button's Button (none: nothing). A click on a panel that is
  // leaving or gone is ignored, so a quick second tap cannot act twice.
  void OnClick(engine::GameObject* button, std::function<void()> action);
  // The click every panel button makes.
  static void PlayButtonPress();
  // A part of a panel comes and goes with its own transition (switched on or off where it
  // has none); none: nothing.
  static void Enter(engine::GameObject* part);
  static void Leave(engine::GameObject* part);
};

}  // namespace game
