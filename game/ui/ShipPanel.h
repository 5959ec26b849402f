#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "game/ui/PagedPanel.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class ShipsParams;

// Ship selection: pages through the configured ships, shows each one's icon on its coloured
// back with three bars for its starting health, shield and ammo, and lets the player pick one
// their experience level has unlocked. Locked ships show the lock picture and no stats.
class ShipPanel : public PagedPanel {
 public:
  engine::SpriteRef lockedSprite;
  engine::Image* visual = nullptr;
  engine::GameObject* previousButton = nullptr;  // calls Previous
  engine::GameObject* nextButton = nullptr;      // calls Next
  engine::GameObject* selectButton = nullptr;    // calls Select; on only for an unlocked ship
  engine::Image* backImage = nullptr;
  engine::GameObject* statsPanel = nullptr;
  engine::GameObject* healthStatBar = nullptr;
  engine::GameObject* shieldStatBar = nullptr;
  engine::GameObject* ammoStatBar = nullptr;
  engine::GameObject* backButton = nullptr;  // calls GoBack
  // On a locked ship, in place of the stats: what unlocks it.
  engine::Text* lockedText = nullptr;

  // Pages through the ships there are, counted again at every opening.
  ShipPanel() { max = 5; }

  void Fields(engine::FieldVisitor& v) override;
  // Binds the four buttons.
  void Awake() override;

  // Opens on the saved ship, or leaves.
  void Show(bool show);
  void RefreshData() override;
  void ShowLocked();
  // Takes the ship on show for the next runs, saves it and goes back to the menu. Nothing
  // happens while the select button is off.
  void Select();

  // Ship 0 is always free; the others need their experience level.
  static bool IsUnlocked(int index, const ShipsParams& ship, int expLevel);
  // A bar's width for a start value against the upgrade limit: 0..1, full when there is no
  // limit.
  static float StatScale(int start, int limit);
  // "Reach experience level N" for the ship, in the current language.
  static std::string LockedLabel(const ShipsParams& ship);

 private:
  const ShipsParams* CurrentShip() const;
};

}  // namespace game
