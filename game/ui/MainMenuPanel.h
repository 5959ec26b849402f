#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// The main menu: play, ships, settings and quit.
class MainMenuPanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
