#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "game/ui/UIPanel.h"

namespace base {
class BaseCounterLabelUI;
}

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The shop between main sublevels: a heal or a point of maximum health, a point of maximum
// shield and a point of maximum ammo, each for the run's coins, with the three bars as they
// stand. Closing it starts the waiting stage.
class ShopPanel : public UIPanel {
 public:
  base::BaseCounterLabelUI* coinCounter = nullptr;  // the HUD keeps it current
  engine::Text* healthLabel = nullptr;
  engine::Image* healthBuyButton = nullptr;  // calls Select(0)
  engine::Image* shieldBuyButton = nullptr;  // calls Select(1)
  engine::Image* ammoBuyButton = nullptr;    // calls Select(2)
  engine::SpriteRef enoughBuySprite;
  engine::SpriteRef notEnoughBuySprite;
  engine::Text* healthCoinText = nullptr;
  engine::Text* shieldCoinText = nullptr;
  engine::Text* ammoCoinText = nullptr;
  engine::SpriteRef barSprite;
  engine::SpriteRef barDamagedSprite;
  engine::SpriteRef disabledBarSprite;
  std::vector<engine::Image*> healthPieces;
  std::vector<engine::Image*> shieldPieces;
  std::vector<engine::Image*> ammoPieces;
  engine::GameObject* closeButton = nullptr;  // calls Continue
  // Worked out at the last refresh; a purchase goes by these, not by a fresh look at the coins.
  int upgradeHealthPrice = 0;
  int upgradeShieldPrice = 0;
  int upgradeAmmoPrice = 0;
  bool canbuyHealth = false;
  bool canbuyShield = false;
  bool canbuyAmmo = false;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Show(bool show);
  void RefreshData();
  // 0 health, 1 shield, anything else ammo.
  void Select(int n);
  // Closes the shop and lets the current stage begin its waves.
  void Continue();
};

}  // namespace game
