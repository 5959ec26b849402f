/*
 * Offers the run a choice of runes, lets the player page through them and writes the taken one
 * into the match data. Show first counts the eligible runes; with enough of them GetRunes fills
 * runes, RefreshData paints the entry at current, and Previous and Next move current and repaint.
 * Select sets the rune's flag, pays out what some runes give at once and releases the waiting
 * stage. The rune number is the key shared by the flag, icon and description switches, so a new
 * rune needs a case in all three as well as a larger kRuneCount.
 */
#include "game/ui/RunePanel.h"

#include <algorithm>
#include <functional>

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/main/MainStage.h"
#include "game/stages/StageData.h"

namespace game {

namespace {

using Extensions = base::BaseExtensionsUtilities;

// The sound is named by a pointer to member and looked up in the config at the time of the call.
// Without a sound manager the call is silent and the config is not touched.
void Play(base::BaseAudioElement ConfigAudio::*sound) {
  if (base::SoundManager* sounds = base::SoundManager::Instance())
    sounds->PlaySound(&((*LevelHub::Instance()->configAudio).*sound));
}

// Null without a saved record or when the saved index lies outside the configured ships. The
// result points into the config's own vector, so use it at once rather than keep it.
const ShipsParams* SelectedShip() {
  LevelHub* hub = LevelHub::Instance();
  const GlobalData* global = hub->GlobalData();
  if (!global) return nullptr;
  const auto& ships = hub->configLevel->shipParams;
  if (global->selectedShip < 0 || static_cast<size_t>(global->selectedShip) >= ships.size())
    return nullptr;
  return &ships[static_cast<size_t>(global->selectedShip)];
}

// Both ways past the rune choice end here, too few runes in Show and a rune taken in Select.
// Without a main stage or its data nothing happens.
void StartMainStage() {
  MainStage* stage = LevelHub::Instance()->MainStage();
  if (stage && stage->stageData) stage->stageData->stageStarted = true;
}

}  // namespace

void RunePanel::Fields(engine::FieldVisitor& v) {
  v("visual", visual);
  v("descriptionText", descriptionText);
  v("previousButton", previousButton);
  v("nextButton", nextButton);
  v("selectButton", selectButton);
}

void RunePanel::Awake() {
  OnClick(previousButton, [this] { Previous(); });
  OnClick(nextButton, [this] { Next(); });
  OnClick(selectButton, [this] { Select(); });
}

// Hands out the address inside the match data, so one table serves the test in IsEligible and the
// write in Select.
bool* RunePanel::RuneFlag(MatchData& m, int rune) {
  switch (rune) {
    case 0:
      return &m.rune_doubleReflect;
    case 1:
      return &m.rune_doubleHit;
    case 2:
      return &m.rune_absorbAmmo;
    case 3:
      return &m.rune_enemiesExplode;
    case 4:
      return &m.rune_halfChargeTime;
    case 5:
      return &m.rune_heal;
    case 6:
      return &m.rune_maxHealth;
    case 7:
      return &m.rune_spawnBullets;
    case 8:
      return &m.rune_extraShield;
    case 9:
      return &m.rune_maxAmmoShield;
    default:
      return nullptr;
  }
}

bool RunePanel::IsEligible(int rune, const MatchData& match, const ShipsParams* ship) {
  // The flags are only read here; the cast lets one table serve both.
  bool* flag = RuneFlag(const_cast<MatchData&>(match), rune);
  // Unknown numbers and runes already owned drop out here; the cases below only add conditions for
  // runes still missing from the run.
  if (!flag || *flag) return false;
  const bool infinite = match.match_style == StyleType::INFINITE;
  switch (rune) {
    case kHeal:
      // Offered at exactly one point of health, so a ship at 2 does not see it, and not at all in
      // the infinite style.
      return !infinite && match.ship_health == 1;
    case kMaxHealth:
      // Only for a ship that has not grown its health yet, by the shop or otherwise.
      return !infinite && ship && match.ship_maxHealth <= ship->startHealth;
    // Both values must still be at the ship's start. With a start of 2 shield and 3 ammo, a run at
    // 3 shield and 3 ammo is refused.
    case kMaxAmmoShield:
      return ship && match.upgrade_maxShield <= ship->startShield &&
             match.upgrade_maxAmmo <= ship->startAmmo;
    default:
      return true;
  }
}

const engine::SpriteRef* RunePanel::RuneIcon(const RuneParams& p, int rune) {
  switch (rune) {
    case 0:
      return &p.doubleReflect_icon;
    case 1:
      return &p.doubleHit_icon;
    case 2:
      return &p.absorbAmmo_icon;
    case 3:
      return &p.enemiesExplode_icon;
    case 4:
      return &p.halfChargeTime_icon;
    case 5:
      return &p.heal_icon;
    case 6:
      return &p.maxHealth_icon;
    case 7:
      return &p.spawnBullets_icon;
    case 8:
      return &p.extraShield_icon;
    case 9:
      return &p.maxAmmoShield_icon;
    default:
      return nullptr;
  }
}

const TextRef* RunePanel::RuneDescription(const RuneParams& p, int rune) {
  switch (rune) {
    case 0:
      return &p.doubleReflect_description;
    case 1:
      return &p.doubleHit_description;
    case 2:
      return &p.absorbAmmo_description;
    case 3:
      return &p.enemiesExplode_description;
    case 4:
      return &p.halfChargeTime_description;
    case 5:
      return &p.heal_description;
    case 6:
      return &p.maxHealth_description;
    case 7:
      return &p.spawnBullets_description;
    case 8:
      return &p.extraShield_description;
    case 9:
      return &p.maxAmmoShield_description;
    default:
      return nullptr;
  }
}

int RunePanel::RuneFromValue(float v) {
  // The cast cuts off the fraction: 0.37 becomes 3.7 and then rune 3. The clamp keeps out-of-range
  // input on a real rune, so 1.0 gives 9 instead of 10.
  return std::clamp(static_cast<int>(v * static_cast<float>(kRuneCount)), 0, kRuneCount - 1);
}

// Reads the match and the selected ship afresh on every call, so the answer follows the run as it
// changes. Without a match no rune is eligible.
bool RunePanel::Eligible(int rune) const {
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = hub->MatchData();
  return match && IsEligible(rune, *match, SelectedShip());
}

bool RunePanel::EnoughRunes() const {
  int count = 0;
  for (int rune = 0; rune < kRuneCount; ++rune)
    if (Eligible(rune)) ++count;
  // At least three, the same number as max; the two have to change together or Show could open on
  // an offer that is too short.
  return count > 2;
}

void RunePanel::GetRunes() {
  runes.clear();
  auto offered = [this](int rune) {
    return std::find(runes.begin(), runes.end(), rune) != runes.end();
  };
  // Checked before each draw so the loop can end early. With only two eligible runes it turns
  // false after the second, where waiting for a third would never finish.
  auto anyLeft = [&] {
    for (int rune = 0; rune < kRuneCount; ++rune)
      if (!offered(rune) && Eligible(rune)) return true;
    return false;
  };
  while (static_cast<int>(runes.size()) < max && anyLeft()) {
    const float v = engine::Random::value();
    // A value of exactly 1 is drawn again; the clamp in RuneFromValue would otherwise count it as
    // an extra chance for the last rune.
    if (v >= 1.0f) continue;
    const int rune = RuneFromValue(v);
    // Draws that hit an owned, unsuitable or already offered rune are thrown away and repeated, so
    // the remaining runes keep equal chances and the offer holds no duplicates.
    if (!offered(rune) && Eligible(rune)) runes.push_back(rune);
  }
}

void RunePanel::Show(bool show) {
  if (!show) {
    ShowPanel(false);
    return;
  }
  if (!EnoughRunes()) {
    // Nothing worth a choice: the level begins without one.
    StartMainStage();
    return;
  }
  // Starts on the first page, since current still holds the page of the last opening.
  current = 0;
  base::BaseUtility::SetActive(selectButton, false);
  Extensions::TransitionIn(selectButton, false, true);
  // The draw must come before RefreshData, which reads the rune at current from the new list.
  GetRunes();
  RefreshData();
  Extensions::TransitionIn(gameObject(), false, true);
}

void RunePanel::RefreshData() {
  // With max at 3, page 0 shows only the next button, page 1 both and page 2 only the previous
  // one. The limit is max and not the length of the offer; they agree because Show opens only with
  // three or more eligible runes.
  base::BaseUtility::SetActive(previousButton, current > 0);
  base::BaseUtility::SetActive(nextButton, current < max - 1);
  if (current < 0 || current >= static_cast<int>(runes.size())) return;
  const int rune = runes[static_cast<size_t>(current)];
  const RuneParams& params = LevelHub::Instance()->configLevel->runeParams;
  // The lookup cannot give null here, because each number in runes came from RuneFromValue and
  // lies in 0..9.
  if (visual) visual->sprite = *RuneIcon(params, rune);
  const TextRef* description = RuneDescription(params, rune);
  // The test is on the text reference behind the pointer; if that is unset, the former text stays.
  if (descriptionText && *description) descriptionText->text = (*description)->GetText();
  if (visual) Extensions::TransitionIn(visual->gameObject(), false, true);
  if (descriptionText) Extensions::TransitionIn(descriptionText->gameObject(), false, true);
}

void RunePanel::Previous() {
  // Tested before the sound, so a press at the first page is silent and current never drops below
  // 0.
  if (current <= 0) return;
  Play(&ConfigAudio::buttonPress);
  --current;
  RefreshData();
}

void RunePanel::Next() {
  if (current >= max - 1) return;
  Play(&ConfigAudio::buttonPress);
  ++current;
  RefreshData();
}

void RunePanel::Select() {
  // A second tap while the panel leaves must not take the rune again: the heal and the extra
  // health point would be paid out twice.
  if (!selectButton || !selectButton->activeSelf() || !IsShown()) return;
  if (current < 0 || current >= static_cast<int>(runes.size())) return;
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  if (!match) return;
  const int rune = runes[static_cast<size_t>(current)];

  // Heal and maximum health play shipHeal further down, so they are left out here to avoid two
  // sounds for one choice.
  if (rune != kHeal && rune != kMaxHealth) Play(&ConfigAudio::selectRune);
  *RuneFlag(*match, rune) = true;
  MainStage* stage = LevelHub::Instance()->MainStage();
  LevelLogic& logic = *hub->levelLogic;
  if (rune == kHeal) {
    // Damage is negative here, which makes it a gain of health.
    if (stage) stage->TakeDamage(-2);
    Play(&ConfigAudio::shipHeal);
  } else if (rune == kMaxHealth) {
    // Keep this order: the maximum is raised and passed on to the ship before the extra point is
    // given, so there is room for that point.
    match->upgrade_maxHealth += 1;
    logic.UpdateShipData();
    if (stage) stage->TakeDamage(-1);
    Play(&ConfigAudio::shipHeal);
  } else if (rune == kMaxAmmoShield) {
    match->upgrade_maxAmmo += 1;
    match->upgrade_maxShield += 1;
    logic.UpdateShipData();
  }
  ShowPanel(false);
  StartMainStage();
}

}  // namespace game
