#include "game/ui/ShopPanel.h"

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigAudio.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/stages/StageBase.h"
#include "game/stages/StageData.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

void ShopPanel::Fields(engine::FieldVisitor& v) { v("closeButton", closeButton); }

void ShopPanel::Awake() {
  if (!closeButton) return;
  if (auto* button = closeButton->GetComponent<engine::Button>())
    button->onClick.AddListener([this] { Continue(); });
}

void ShopPanel::Show(bool show) {
  ShowPanel(show);
  if (show && closeButton) {
    closeButton->SetActive(false);
    Extensions::TransitionIn(closeButton, false, true);
  }
}

void ShopPanel::Continue() {
  LevelHub* hub = LevelHub::Instance();
  if (hub && hub->configAudio && base::SoundManager::Instance())
    base::SoundManager::Instance()->PlaySound(&hub->configAudio->buttonPress);
  ShowPanel(false);
  StageBase* stage = hub && hub->levelLogic ? hub->levelLogic->currentStage : nullptr;
  if (stage && stage->stageData) stage->stageData->stageStarted = true;
}

}  // namespace game
