#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// The shop between main sublevels. Closing it starts the waiting stage.
class ShopPanel : public UIPanel {
 public:
  engine::GameObject* closeButton = nullptr;  // calls Continue

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Show(bool show);
  // Closes the shop and lets the current stage begin its waves.
  void Continue();
};

}  // namespace game
