/*
 * Sells health, shield and ammo points for the run's coins. RefreshData works out each price and
 * whether the purchase is possible, stores both in the panel and paints the buttons and bars from
 * the match data. Select trusts those stored values, changes the match data and ends with another
 * RefreshData, so the next tap meets up-to-date prices. Show has to run RefreshData before the
 * first tap, and Continue closes the panel and releases the current stage.
 */
#include "game/ui/ShopPanel.h"

#include <functional>
#include <string>

#include "base/audio/SoundManager.h"
#include "base/effects/BaseCounterLabelUI.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigText.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/main/MainStage.h"
#include "game/stages/StageBase.h"
#include "game/stages/StageData.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/UILogic.h"

namespace game {

namespace {

using Extensions = base::BaseExtensionsUtilities;

void Play(base::BaseAudioElement ConfigAudio::*sound) {
  if (base::SoundManager* sounds = base::SoundManager::Instance())
    sounds->PlaySound(&((*LevelHub::Instance()->configAudio).*sound));
}

engine::GameObject* ObjectOf(engine::Image* image) { return image ? image->gameObject() : nullptr; }

// Shows or hides a buy button; a shown one wears the look of whether the coins cover the
// price and says whether it may sell.
bool Offer(engine::Image* button, bool open, int price, int coins, const engine::SpriteRef& enough,
           const engine::SpriteRef& notEnough) {
  if (button) button->gameObject()->SetActive(open);
  // A closed offer counts as not buyable whatever the coins, and its sprite is left as it was.
  if (!open) return false;
  // Coins equal to the price are enough: 10 coins buy at 10.
  const bool affordable = coins >= price;
  if (button) button->sprite = affordable ? enough : notEnough;
  return affordable;
}

void WritePrice(engine::Text* text, int price) {
  if (text) text->text = std::to_string(price);
}

// Pieces below filled are whole, those from there up to owned are damaged, the rest disabled. With
// 5 pieces, 2 filled and 4 owned, pieces 0 and 1 are whole, 2 and 3 damaged, and 4 disabled.
void PaintPieces(const std::vector<engine::Image*>& pieces, int filled, int owned,
                 const engine::SpriteRef& bar, const engine::SpriteRef& damaged,
                 const engine::SpriteRef& disabled) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    // An empty slot is skipped but still counts, so the pieces after it keep their place on the
    // bar.
    if (!pieces[i]) continue;
    const int at = static_cast<int>(i);
    pieces[i]->sprite = at < filled ? bar : at < owned ? damaged : disabled;
  }
}

}  // namespace

void ShopPanel::Fields(engine::FieldVisitor& v) {
  v("coinCounter", coinCounter);
  v("healthLabel", healthLabel);
  v("healthBuyButton", healthBuyButton);
  v("shieldBuyButton", shieldBuyButton);
  v("ammoBuyButton", ammoBuyButton);
  v("enoughBuySprite", enoughBuySprite);
  v("notEnoughBuySprite", notEnoughBuySprite);
  v("healthCoinText", healthCoinText);
  v("shieldCoinText", shieldCoinText);
  v("ammoCoinText", ammoCoinText);
  v("barSprite", barSprite);
  v("barDamagedSprite", barDamagedSprite);
  v("disabledBarSprite", disabledBarSprite);
  v("healthPieces", healthPieces);
  v("shieldPieces", shieldPieces);
  v("ammoPieces", ammoPieces);
  v("closeButton", closeButton);
}

void ShopPanel::Awake() {
  // These numbers are what Select branches on, so the two must stay in step.
  OnClick(ObjectOf(healthBuyButton), [this] { Select(0); });
  OnClick(ObjectOf(shieldBuyButton), [this] { Select(1); });
  OnClick(ObjectOf(ammoBuyButton), [this] { Select(2); });
  OnClick(closeButton, [this] { Continue(); });
}

void ShopPanel::Show(bool show) {
  if (!show) {
    ShowPanel(false);
    return;
  }
  LevelHub* hub = LevelHub::Instance();
  // The HUD's coin update keeps this counter current; it starts on the balance so the shop
  // opens on the right number instead of counting up to it.
  if (HUDPanel* hud = hub->uiLogic->hudPanel) hud->shopCoinCounter = coinCounter;
  if (coinCounter && hub->MatchData()) coinCounter->count = hub->MatchData()->GetCoins();
  Extensions::TransitionIn(gameObject(), false, true);
  if (closeButton) {
    closeButton->SetActive(false);
    Extensions::TransitionIn(closeButton, false, true);
  }
  RefreshData();
}

void ShopPanel::RefreshData() {
  // Cleared first, so that leaving early without a match blocks every purchase instead of keeping
  // the last answers.
  canbuyHealth = false;
  canbuyShield = false;
  canbuyAmmo = false;
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = hub->MatchData();
  if (!match) return;
  const UpgradeParams& up = hub->configLevel->upgradeParams;
  const int coins = match->GetCoins();

  // One button sells two things. At 2 of 4 health it is a heal at heal_price; at 4 of 4 it is a
  // new point of maximum health at maxHealth_price.
  const bool heal = match->ship_health < match->upgrade_maxHealth;
  upgradeHealthPrice = heal ? up.heal_price : up.maxHealth_price;
  if (healthLabel) {
    const TextRef& title =
        heal ? hub->configText->Shop_healHealth_Label : hub->configText->Shop_maxHealth_Label;
    if (title) healthLabel->text = title->GetText();
  }
  // Compares the current health with the limit, not the maximum. With limit and maximum both at 6,
  // a ship at 4 can still buy heals, and the button goes away at 6. The infinite style sells no
  // health.
  const bool healthOpen =
      match->ship_health < up.maxHealth_limit && match->match_style != StyleType::INFINITE;
  canbuyHealth = Offer(healthBuyButton, healthOpen, upgradeHealthPrice, coins, enoughBuySprite,
                       notEnoughBuySprite);
  WritePrice(healthCoinText, upgradeHealthPrice);
  PaintPieces(healthPieces, match->ship_health, match->upgrade_maxHealth, barSprite,
              barDamagedSprite, disabledBarSprite);

  upgradeShieldPrice = up.maxShield_price;
  canbuyShield = Offer(shieldBuyButton, match->upgrade_maxShield < up.maxShield_limit,
                       upgradeShieldPrice, coins, enoughBuySprite, notEnoughBuySprite);
  WritePrice(shieldCoinText, upgradeShieldPrice);
  // The same value is passed as filled and owned, so this bar has no damaged pieces; the ammo bar
  // does likewise.
  PaintPieces(shieldPieces, match->upgrade_maxShield, match->upgrade_maxShield, barSprite,
              barDamagedSprite, disabledBarSprite);

  upgradeAmmoPrice = up.maxAmmo_price;
  canbuyAmmo = Offer(ammoBuyButton, match->upgrade_maxAmmo < up.maxAmmo_limit, upgradeAmmoPrice,
                     coins, enoughBuySprite, notEnoughBuySprite);
  WritePrice(ammoCoinText, upgradeAmmoPrice);
  PaintPieces(ammoPieces, match->upgrade_maxAmmo, match->upgrade_maxAmmo, barSprite,
              barDamagedSprite, disabledBarSprite);
}

void ShopPanel::Select(int n) {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  if (!match) return;
  LevelLogic& logic = *hub->levelLogic;
  if (n == 0) {
    if (canbuyHealth) {
      // A purchase is a negative gain. The price is the one stored by RefreshData, the same one
      // shown on the button.
      match->GainCoins(-static_cast<float>(upgradeHealthPrice));
      // At full health the point bought is a new one, and it comes filled.
      if (match->ship_health == match->upgrade_maxHealth) {
        match->upgrade_maxHealth += 1;
        // Passed on before the point is given below, so the ship already has the higher maximum
        // when the health arrives.
        logic.UpdateShipData();
      }
      // One point in both cases: 2 of 4 goes to 3 of 4, while 4 of 4 has become 4 of 5 above and
      // goes to 5 of 5.
      if (logic.mainStage) logic.mainStage->TakeDamage(-1);
      Play(&ConfigAudio::shipHeal);
    } else {
      Play(&ConfigAudio::notEnoughCoins);
    }
  } else {
    const bool shield = n == 1;
    // Shield and ammo share this branch and differ only in which flag, price and counter they use,
    // each picked by the same test.
    if (shield ? canbuyShield : canbuyAmmo) {
      Play(&ConfigAudio::shopBuy);
      match->GainCoins(-static_cast<float>(shield ? upgradeShieldPrice : upgradeAmmoPrice));
      (shield ? match->upgrade_maxShield : match->upgrade_maxAmmo) += 1;
      logic.UpdateShipData();
    } else {
      Play(&ConfigAudio::notEnoughCoins);
    }
  }
  // Needed after each purchase because the coins are fewer and the health button may change its
  // meaning: a heal from 3 to 4 of 4 turns the next sale into maximum health.
  RefreshData();
}

// The panel closes even when there is no stage to start; with one, setting stageStarted is what
// lets it go on.
void ShopPanel::Continue() {
  Play(&ConfigAudio::buttonPress);
  ShowPanel(false);
  StageBase* stage = LevelHub::Instance()->CurrentStage();
  if (stage && stage->stageData) stage->stageData->stageStarted = true;
}

}  // namespace game
