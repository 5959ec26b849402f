#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// The pause menu: continue, restart, settings and quit.
class PausePanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
