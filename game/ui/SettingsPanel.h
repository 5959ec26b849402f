#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// Sound, language and credits.
class SettingsPanel : public UIPanel {
 public:
  void Show(bool show);
};

}  // namespace game
