#pragma once

#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
}

namespace game {

// The tutorial overlays shown over the stages.
class TutorialPanel : public UIPanel {
 public:
  engine::GameObject* stageDodgePanel = nullptr;  // the side stages' overlay

  void Fields(engine::FieldVisitor& v) override;
  engine::GameObject* GetStageDodgePanel() const { return stageDodgePanel; }
  // Every caller passes the panel's own stageDodgePanel.
  void Show(bool show, engine::GameObject* dodgePanel);
};

}  // namespace game
