#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// The run's heads-up display: bars, coins, pause button and level caption.
class HUDPanel : public UIPanel {
 public:
  // Once at scene start, before any show: the HUD starts hidden.
  void Init();
  void Show(bool show);
};

}  // namespace game
