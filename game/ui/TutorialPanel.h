#pragma once

#include "game/flow/TutorialStep.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The tutorial overlays shown over the stages: five for the main stage, one for each side stage.
// The stages' ShowTutorials decides when each one shows and when its step ends; this panel only
// brings overlays in, swaps the texts of the hold and bars steps, and takes them away.
class TutorialPanel : public UIPanel {
 public:
  // Demonstration picked by each overlay's animator through "AnimState". 2 is not used.
  static constexpr int kAnimHold = 0;
  static constexpr int kAnimShield = 1;
  static constexpr int kAnimCharge = 3;
  static constexpr int kAnimShoot = 4;
  static constexpr int kAnimSideStage = 5;
  // Game seconds before the hold and bars steps swap to their second text.
  static constexpr float kHoldTextDelay = 4.0f;
  static constexpr float kBarsTextDelay = 5.0f;

  engine::GameObject* stageDodgePanel = nullptr;
  engine::Animator* stageDodgeAnimator = nullptr;
  engine::GameObject* stageMirrorPanel = nullptr;
  engine::Animator* stageMirrorAnimator = nullptr;
  engine::GameObject* stageCirclePanel = nullptr;
  engine::Animator* stageCircleAnimator = nullptr;
  engine::GameObject* stageMainHoldPanel = nullptr;
  engine::Animator* stageMainHoldAnimator = nullptr;
  engine::Text* stageMainHoldText1 = nullptr;
  engine::Text* stageMainHoldText2 = nullptr;
  engine::GameObject* stageMainShootPanel = nullptr;
  engine::Animator* stageMainShootAnimator = nullptr;
  engine::GameObject* stageMainShieldPanel = nullptr;
  engine::Animator* stageMainShieldAnimator = nullptr;
  engine::GameObject* stageMainBarsPanel = nullptr;
  engine::Image* stageMainBarsAmmoArrow = nullptr;
  engine::Image* stageMainBarsShieldArrow = nullptr;
  engine::Image* stageMainBarsHealthArrow = nullptr;
  engine::Text* stageMainBarsAmmo = nullptr;
  engine::Text* stageMainBarsShield = nullptr;
  engine::Text* stageMainBarsHealth = nullptr;
  engine::Text* stageMainBarsText1 = nullptr;
  engine::Text* stageMainBarsText2 = nullptr;
  engine::GameObject* stageMainChargePanel = nullptr;
  engine::Animator* stageMainChargeAnimator = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  engine::GameObject* GetStageDodgePanel() const { return stageDodgePanel; }
  // Every caller passes the panel's own stageDodgePanel.
  void Show(bool show, engine::GameObject* stageDodgePanel);
  void HideAllPanels();

  // The overlay of a step the stages ask for.
  void ShowStep(TutorialStep step);
  void ShowDodgePanel();
  void ShowMirrorPanel();
  void ShowCirclePanel();
  void ShowMainHoldPanel();
  void ShowMainShootPanel();
  void ShowMainShieldPanel();
  void ShowMainBarsPanel();
  void ShowMainChargePanel();
  void ChangeMainHoldPanelText();
  void ChangeMainBarsPanelText();

 private:
  void ShowOverlay(engine::GameObject* overlay, engine::Animator* animator, int animState);
};

}  // namespace game
