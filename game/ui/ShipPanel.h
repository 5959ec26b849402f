#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// Ship selection.
class ShipPanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
