/*
 * Pages through the configured ships and stores the chosen one in the saved record. Show sets the
 * page range and the starting page, and RefreshData then paints either the unlocked view with its
 * stat bars or the locked view through ShowLocked. The select button's active state carries the
 * result of the lock check over to Select, so RefreshData must have run for the current page
 * before a choice is taken.
 */
#include "game/ui/ShipPanel.h"

#include <algorithm>
#include <functional>

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigText.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/ui/UILogic.h"

namespace game {

namespace {

using Extensions = base::BaseExtensionsUtilities;

// Reads the whole scale and replaces only x, so the bar keeps its height and depth. A missing bar
// is skipped.
void ScaleX(engine::GameObject* bar, float x) {
  if (!bar) return;
  glm::vec3 scale = bar->transform().localScale();
  scale.x = x;
  bar->transform().SetLocalScale(scale);
}

}  // namespace

void ShipPanel::Fields(engine::FieldVisitor& v) {
  v("lockedSprite", lockedSprite);
  v("visual", visual);
  v("previousButton", previousButton);
  v("nextButton", nextButton);
  v("selectButton", selectButton);
  v("backImage", backImage);
  v("statsPanel", statsPanel);
  v("healthStatBar", healthStatBar);
  v("shieldStatBar", shieldStatBar);
  v("ammoStatBar", ammoStatBar);
  v("current", current);
  v("max", max);
  v("backButton", backButton);
  v("lockedText", lockedText);
}

void ShipPanel::Awake() {
  BindPaging(previousButton, nextButton, backButton);
  OnClick(selectButton, [this] { Select(); });
}

// The first ship ignores its expLevelNeeded. Any other opens on reaching the level: with 5 needed,
// level 5 is enough and level 4 is not.
bool ShipPanel::IsUnlocked(int index, const ShipsParams& ship, int expLevel) {
  return index == 0 || expLevel >= ship.expLevelNeeded;
}

// A limit of zero or less returns early and so avoids the division. Otherwise 3 of 6 gives 0.5,
// and 8 of 6 is cut to 1.
float ShipPanel::StatScale(int start, int limit) {
  if (limit <= 0) return 1.0f;
  return std::clamp(static_cast<float>(start) / static_cast<float>(limit), 0.0f, 1.0f);
}

// Null when current is outside the list, which also covers an empty list.
const ShipsParams* ShipPanel::CurrentShip() const {
  const auto& ships = LevelHub::Instance()->configLevel->shipParams;
  if (current < 0 || current >= static_cast<int>(ships.size())) return nullptr;
  return &ships[static_cast<size_t>(current)];
}

void ShipPanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  // Counted first because the clamp below depends on it: with 4 ships a saved index of 6 becomes
  // 3. For an empty list the upper bound is held at 0, as clamp must not get an upper bound below
  // its lower one.
  max = static_cast<int>(LevelHub::Instance()->configLevel->shipParams.size());
  if (const GlobalData* record = LevelHub::Instance()->GlobalData()) current = record->selectedShip;
  // A record from a build with more ships still opens on a ship that exists.
  current = std::clamp(current, 0, std::max(max - 1, 0));
  RefreshData();
  Extensions::TransitionIn(gameObject(), false, true);
}

void ShipPanel::RefreshData() {
  // Set before the early return, so the paging buttons match the page even when there is no ship
  // or record to paint.
  base::BaseUtility::SetActive(previousButton, current > 0);
  base::BaseUtility::SetActive(nextButton, current < max - 1);
  const ShipsParams* ship = CurrentShip();
  const GlobalData* record = LevelHub::Instance()->GlobalData();
  if (!ship || !record) return;

  if (!IsUnlocked(current, *ship, record->GetCurrentExpLevel())) {
    ShowLocked();
    Enter(visual ? visual->gameObject() : nullptr);
    return;
  }
  if (visual) visual->sprite = ship->icon;
  // Undoes ShowLocked; without these two lines, paging from a locked ship to an unlocked one would
  // keep the button off and the lock text on.
  base::BaseUtility::SetActive(selectButton, true);
  base::BaseUtility::SetActive(lockedText ? lockedText->gameObject() : nullptr, false);
  if (backImage) backImage->color = ship->backColor;

  // The bars are measured against the same limits the shop sells up to, so a full bar means the
  // ship starts at the cap.
  const UpgradeParams& limits = LevelHub::Instance()->configLevel->upgradeParams;
  ScaleX(healthStatBar, StatScale(ship->startHealth, limits.maxHealth_limit));
  ScaleX(shieldStatBar, StatScale(ship->startShield, limits.maxShield_limit));
  ScaleX(ammoStatBar, StatScale(ship->startAmmo, limits.maxAmmo_limit));

  Enter(statsPanel);
  Enter(visual ? visual->gameObject() : nullptr);
}

std::string ShipPanel::LockedLabel(const ShipsParams& ship) {
  const ConfigText& texts = *LevelHub::Instance()->configText;
  return FillPlaceholder(
      ConfigText::Required(texts.Select_LockedLevel_Label, "Select_LockedLevel_Label"),
      std::to_string(ship.expLevelNeeded));
}

void ShipPanel::ShowLocked() {
  const ShipsParams* ship = CurrentShip();
  // A locked ship keeps its own back colour; only the picture and the stats are withheld.
  if (ship && backImage) backImage->color = ship->backColor;
  if (lockedText) {
    lockedText->text = ship ? LockedLabel(*ship) : std::string();
    Enter(lockedText->gameObject());
  }
  if (visual) visual->sprite = lockedSprite;
  // This also blocks the choice itself, because Select refuses while the button is inactive.
  base::BaseUtility::SetActive(selectButton, false);
  base::BaseUtility::SetActive(statsPanel, false);
}

void ShipPanel::Select() {
  // The lock is enforced through the button's state alone; IsUnlocked is not asked again here.
  if (!selectButton || !selectButton->activeSelf()) return;
  LevelHub* hub = LevelHub::Instance();
  GlobalData* record = LevelHub::Instance()->GlobalData();
  if (!record || !CurrentShip()) return;
  PlayButtonPress();
  // Must be set before SaveGlobalData, or the record would be written with the former ship.
  record->selectedShip = current;
  hub->levelLogic->InitMatchData();
  record->SaveGlobalData();
  hub->uiLogic->ShowMainMenuPanel();
}

}  // namespace game
