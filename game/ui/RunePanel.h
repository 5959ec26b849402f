#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// The rune choice at the start of every level after the first.
class RunePanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
