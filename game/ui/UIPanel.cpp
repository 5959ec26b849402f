#include "game/ui/UIPanel.h"

#include "base/extensions/BaseExtensionsUtilities.h"

namespace game {

bool UIPanel::IsShown() const {
  return gameObject()->activeSelf() && !base::BaseExtensionsUtilities::IsOnTransitionOut(gameObject());
}

void UIPanel::ShowPanel(bool show) {
  if (show)
    base::BaseExtensionsUtilities::TransitionIn(gameObject(), false, false);
  else
    base::BaseExtensionsUtilities::TransitionOut(gameObject(), false);
}

}  // namespace game
