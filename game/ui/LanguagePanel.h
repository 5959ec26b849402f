#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// Language selection; on a first start without a matching language it comes first.
class LanguagePanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
