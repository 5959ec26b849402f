#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "game/config/StageType.h"
#include "game/ui/UIPanel.h"

namespace base {
class BaseCounterLabelUI;
}

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class DamageAlert;
class ShipHealthSeparators;
class StageBase;

// The run's heads-up display: the health, ammo and shield bars, the coin counter, the level
// caption, the pause button, the damage overlay and the two big on-screen buttons that are the
// game's only controls. The bars and the coins come in one by one as the main stage's tutorial
// steps are done, and the buttons reach the stage only once their step is done.
//
// The HUD object stays on once a run has been shown; hiding it only sends its elements away.
class HUDPanel : public UIPanel {
 public:
  engine::Image* shipHealthBar = nullptr;
  engine::Image* shipAmmoBar = nullptr;
  engine::Image* shipShieldBar = nullptr;
  base::BaseCounterLabelUI* coinCounter = nullptr;
  engine::GameObject* shipHealthPanel = nullptr;
  engine::GameObject* shipAmmoPanel = nullptr;
  engine::GameObject* shipShieldPanel = nullptr;
  engine::GameObject* coinCounterPanel = nullptr;
  engine::GameObject* pauseButton = nullptr;
  engine::GameObject* leftButton = nullptr;
  engine::GameObject* rightButton = nullptr;
  engine::Text* levelText = nullptr;
  // The marks on the two on-screen buttons, and what they show on each stage: the buttons do
  // something else on every stage (shield and fire, lane changes, drawing the pair together
  // and spreading it, turning).
  engine::Image* leftIcon = nullptr;
  engine::Image* rightIcon = nullptr;
  engine::SpriteRef mainLeftIcon, mainRightIcon;
  engine::SpriteRef dodgeLeftIcon, dodgeRightIcon;
  engine::SpriteRef mirrorLeftIcon, mirrorRightIcon;
  engine::SpriteRef circleLeftIcon, circleRightIcon;
  ShipHealthSeparators* shipHealthSeparators = nullptr;
  DamageAlert* damageAlert = nullptr;
  // The shop's coin counter, handed over by the shop when it first opens; until then the coins
  // only go to the HUD.
  base::BaseCounterLabelUI* shopCoinCounter = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  // Binds the pause button and the two on-screen buttons.
  void Awake() override;
  // The buttons forget their fingers without events when switched off; so does the HUD.
  void OnDisable() override;
  // A run left for the background (another window, a hidden browser tab, a phone's home
  // button) pauses as if its pause button had been pressed; coming back leaves it paused.
  void Update() override;

  // Once at scene start, before any show: the HUD starts hidden.
  void Init();
  void Show(bool show);

  // Every fixed step of a run; does nothing while no run record exists.
  void UpdateHUD();
  void UpdateCoins(int coins);
  // A new run record counts its coins from nothing, on the HUD and in the shop.
  void ResetCoinCounters();
  void UpdateHealth(float percent);
  void UpdateEnergy(float percent);
  void UpdateAmmo(float percent);
  // Brings the bars, the pause button, the coins and the buttons' marks in line with the
  // current stage and the run's tutorial progress. Runs at every stage switch.
  void HideElements();
  // Puts the stage's marks on the two buttons.
  void ShowStageIcons(StageType stage);
  const engine::SpriteRef& IconFor(StageType stage, bool left) const;

  void ShowLevelText();
  void HideLevelText();
  // "$1" in the caption becomes "level-sublevel", both counted from one.
  static std::string FormatLevelText(const std::string& label, int level, int subLevel);

  void PauseGame();
  // Each reaches the current stage only while it has started and the game is not paused; the
  // presses also wait for their tutorial step. A dropped press is not kept for later.
  void PressLeft();
  void PressRight();
  void ReleaseLeft();
  void ReleaseRight();

 private:
  // The current stage when one exists, the game runs and it has started.
  static StageBase* LiveStage();

  // Fingers on each on-screen button: the stage hears the first one down and the last one up,
  // so a second finger on the fire button does not pay for a second shot.
  int leftFingers_ = 0;
  int rightFingers_ = 0;
  bool hadFocus_ = true;
};

}  // namespace game
