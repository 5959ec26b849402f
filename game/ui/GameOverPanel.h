#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// The end of a run, won or lost: score, rewards, restart or back to the menu.
class GameOverPanel : public UIPanel {
 public:
  // The outcome the panel was last shown for.
  bool victory = false;

  void Show(bool show, bool victory);
};

}  // namespace game
