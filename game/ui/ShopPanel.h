#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// The shop between main sublevels.
class ShopPanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
