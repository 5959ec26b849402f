#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// Style selection, which starts the waiting main stage.
class StylePanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
