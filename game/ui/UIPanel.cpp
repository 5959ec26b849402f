/*
 * Shows, hides and wires up a panel by handing its object to the shared transition helpers.
 * Whether it is shown is read back from the object itself, so no flag here can fall out of step.
 */
#include "game/ui/UIPanel.h"

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigAudio.h"
#include "game/flow/LevelHub.h"

namespace game {

bool UIPanel::IsShown() const {
  return gameObject()->activeSelf() &&
         !base::BaseExtensionsUtilities::IsOnTransitionOut(gameObject());
}

void UIPanel::ShowPanel(bool show) {
  if (show)
    base::BaseExtensionsUtilities::TransitionIn(gameObject(), false, false);
  else
    base::BaseExtensionsUtilities::TransitionOut(gameObject(), false);
}

void UIPanel::OnClick(engine::GameObject* button, std::function<void()> action) {
  engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
  if (!b) return;
  // The listener keeps a bare this, so the panel must live as long as its button can be clicked.
  b->onClick.AddListener([this, action = std::move(action)] {
    // Tested at the click, not when the listener is added, so buttons can be wired while the panel
    // is still hidden.
    if (IsShown()) action();
  });
}

void UIPanel::Enter(engine::GameObject* part) {
  base::BaseExtensionsUtilities::TransitionIn(part, false, true);
}

void UIPanel::Leave(engine::GameObject* part) {
  base::BaseExtensionsUtilities::TransitionOut(part, false);
}

void UIPanel::PlayButtonPress() {
  if (base::SoundManager* sounds = base::SoundManager::Instance())
    sounds->PlaySound(&LevelHub::Instance()->configAudio->buttonPress);
}

}  // namespace game
