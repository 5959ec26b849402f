/*
 * Shows the ship's bars, the coins, the pause button and the two controls during a run, and turns
 * touches on those controls into calls on the current stage. Show brings the elements in or out,
 * while HideElements decides from the stage and the tutorial's progress which of them are up;
 * UpdateHUD and the setters it calls only pass values on. Input takes one route: finger counts
 * reduce several touches to one press and one release, and LiveStage drops what arrives while no
 * stage has started or the game is paused.
 */
#include "game/ui/HUDPanel.h"

#include "base/audio/SoundManager.h"
#include "base/core/StateManager.h"
#include "base/effects/BaseCounterLabelUI.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/TextTranslation.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/stages/StageBase.h"
#include "game/ui/DamageAlert.h"
#include "game/ui/ShipHealthSeparators.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

engine::GameObject* ObjectOf(engine::Component* component) {
  return component ? component->gameObject() : nullptr;
}

// An element already up (or on its way up) is left alone, so refreshing the HUD never makes
// a shown bar blink.
void BringIn(engine::GameObject* object) {
  if (!object) return;
  // An element on its way out is still active, so the active test alone would let it leave.
  if (!object->activeSelf() || Extensions::IsOnTransitionOut(object))
    Extensions::TransitionIn(object, false, true);
}

const TutorialData* RunTutorial() {
  // Null without a match; the callers then treat the lessons as not completed.
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  return match ? match->tutorialData.get() : nullptr;
}

engine::Button* ButtonOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void HUDPanel::Fields(engine::FieldVisitor& v) {
  v("shipHealthBar", shipHealthBar);
  v("shipAmmoBar", shipAmmoBar);
  v("shipShieldBar", shipShieldBar);
  v("coinCounter", coinCounter);
  v("shipHealthPanel", shipHealthPanel);
  v("shipAmmoPanel", shipAmmoPanel);
  v("shipShieldPanel", shipShieldPanel);
  v("coinCounterPanel", coinCounterPanel);
  v("pauseButton", pauseButton);
  v("leftButton", leftButton);
  v("rightButton", rightButton);
  v("levelText", levelText);
  v("leftIcon", leftIcon);
  v("rightIcon", rightIcon);
  v("mainLeftIcon", mainLeftIcon);
  v("mainRightIcon", mainRightIcon);
  v("dodgeLeftIcon", dodgeLeftIcon);
  v("dodgeRightIcon", dodgeRightIcon);
  v("mirrorLeftIcon", mirrorLeftIcon);
  v("mirrorRightIcon", mirrorRightIcon);
  v("circleLeftIcon", circleLeftIcon);
  v("circleRightIcon", circleRightIcon);
  v("shipHealthSeparators", shipHealthSeparators);
  v("damageAlert", damageAlert);
  v("shopCoinCounter", shopCoinCounter);
}

void HUDPanel::Awake() {
  if (engine::Button* pause = ButtonOf(pauseButton))
    pause->onClick.AddListener([this] { PauseGame(); });
  // With two fingers on the control the first down presses and the second only counts; the first
  // up leaves one finger, and the last up releases.
  if (engine::Button* left = ButtonOf(leftButton)) {
    left->onPointerDown.AddListener([this] {
      if (leftFingers_++ == 0) PressLeft();
    });
    left->onPointerUp.AddListener([this] {
      // An up that follows a reset in OnDisable finds 0 and is ignored, so the count cannot go
      // negative.
      if (leftFingers_ > 0 && --leftFingers_ == 0) ReleaseLeft();
    });
  }
  if (engine::Button* right = ButtonOf(rightButton)) {
    right->onPointerDown.AddListener([this] {
      if (rightFingers_++ == 0) PressRight();
    });
    right->onPointerUp.AddListener([this] {
      if (rightFingers_ > 0 && --rightFingers_ == 0) ReleaseRight();
    });
  }
}

// A count left over from before would make the next touch look like a second finger, and it would
// not reach PressLeft or PressRight.
void HUDPanel::OnDisable() {
  leftFingers_ = 0;
  rightFingers_ = 0;
}

void HUDPanel::Update() {
  const bool focused = engine::Application::isFocused();
  // Pauses only on the frame where the focus goes, not on those that follow without it.
  if (hadFocus_ && !focused) PauseGame();
  hadFocus_ = focused;
}

void HUDPanel::Init() {
  base::BaseUtility::SetActive(ObjectOf(damageAlert), false);
  base::BaseUtility::SetActive(ObjectOf(levelText), false);
  Show(false);
}

void HUDPanel::ResetCoinCounters() {
  for (base::BaseCounterLabelUI* counter : {coinCounter, shopCoinCounter}) {
    if (!counter) continue;
    // UpdateCoins sets only count; a reset brings showCount to zero as well, so the two agree
    // before ShowCount.
    counter->count = 0;
    counter->showCount = 0;
    counter->ShowCount();
  }
}

void HUDPanel::Show(bool show) {
  engine::GameObject* elements[] = {shipHealthPanel, shipAmmoPanel,    shipShieldPanel,
                                    pauseButton,     coinCounterPanel, ObjectOf(levelText)};
  if (show) {
    // Coming from an inactive panel, the elements start switched off, so HideElements can bring in
    // just the ones that are due.
    if (!gameObject()->activeSelf()) {
      gameObject()->SetActive(true);
      for (engine::GameObject* element : elements) base::BaseUtility::SetActive(element, false);
    }
    // The two controls belong to a run only: they would otherwise stay on under every menu.
    BringIn(leftButton);
    BringIn(rightButton);
    HideElements();
    return;
  }
  if (gameObject()->activeSelf()) {
    for (engine::GameObject* element : elements) Leave(element);
    Leave(leftButton);
    Leave(rightButton);
  }
}

void HUDPanel::UpdateHUD() {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  // Without a match the widgets keep their last values.
  if (!match) return;
  UpdateCoins(match->GetCoins());
  UpdateHealth(match->GetHealthPercent());
  UpdateEnergy(match->GetShieldPercent());
  UpdateAmmo(match->GetAmmoPercent());
}

void HUDPanel::UpdateCoins(int coins) {
  if (coinCounter) coinCounter->count = coins;
  if (shopCoinCounter) shopCoinCounter->count = coins;
}

void HUDPanel::UpdateHealth(float percent) {
  if (shipHealthBar) shipHealthBar->fillAmount = percent;
  if (shipHealthSeparators) shipHealthSeparators->UpdateSeparators();
}

void HUDPanel::UpdateEnergy(float percent) {
  if (shipShieldBar) shipShieldBar->fillAmount = percent;
}

void HUDPanel::UpdateAmmo(float percent) {
  if (shipAmmoBar) shipAmmoBar->fillAmount = percent;
}

// Despite its name it also brings elements in. Before the stage starts, all five leave; on a
// started main stage the health frame waits for the shield lesson, the ammo frame for the hold
// lesson and the shield frame for the shoot lesson; on other stages the three frames leave. The
// two controls and the level text are not touched.
void HUDPanel::HideElements() {
  StageBase* stage = LevelHub::Instance()->CurrentStage();
  // The marks change as soon as the stage is switched to, so its lesson and its wait already
  // show the right ones.
  if (stage) ShowStageIcons(stage->stageType);
  if (!stage || !stage->stageStarted()) {
    for (engine::GameObject* element :
         {shipHealthPanel, shipAmmoPanel, shipShieldPanel, pauseButton, coinCounterPanel})
      Leave(element);
    return;
  }
  const TutorialData* tutorial = RunTutorial();
  const bool shieldDone = tutorial && tutorial->stageMainShieldCompleted;
  if (stage->stageType != StageType::MAIN) {
    for (engine::GameObject* frame : {shipHealthPanel, shipAmmoPanel, shipShieldPanel})
      Leave(frame);
  } else {
    if (shieldDone) BringIn(shipHealthPanel);
    if (tutorial && tutorial->stageMainHoldCompleted) BringIn(shipAmmoPanel);
    if (tutorial && tutorial->stageMainShootCompleted) BringIn(shipShieldPanel);
  }
  BringIn(pauseButton);
  if (shieldDone) BringIn(coinCounterPanel);
}

const engine::SpriteRef& HUDPanel::IconFor(StageType stage, bool left) const {
  switch (stage) {
    case StageType::DODGE:
      return left ? dodgeLeftIcon : dodgeRightIcon;
    case StageType::MIRROR:
      return left ? mirrorLeftIcon : mirrorRightIcon;
    case StageType::CIRCLE:
      return left ? circleLeftIcon : circleRightIcon;
    case StageType::MAIN:
      break;
  }
  return left ? mainLeftIcon : mainRightIcon;
}

void HUDPanel::ShowStageIcons(StageType stage) {
  if (leftIcon) leftIcon->sprite = IconFor(stage, true);
  if (rightIcon) rightIcon->sprite = IconFor(stage, false);
}

std::string HUDPanel::FormatLevelText(const std::string& label, int level, int subLevel) {
  // Both count from 0: level 0 and sublevel 2 give 1-3.
  return FillPlaceholder(label, std::to_string(level + 1) + "-" + std::to_string(subLevel + 1));
}

void HUDPanel::ShowLevelText() {
  if (!levelText) return;
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  const TextRef& caption = hub->configText->Level_Label;
  // Without a caption the label is the bare placeholder, so the text is the numbers alone; without
  // a match they read 1-1.
  const std::string label = caption ? caption->GetText() : "$1";
  levelText->text =
      FormatLevelText(label, match ? match->match_level : 0, match ? match->match_subLevel : 0);
  Extensions::TransitionIn(levelText->gameObject(), false, true);
}

void HUDPanel::HideLevelText() {
  if (levelText) Leave(levelText->gameObject());
}

// Gate for the pause and for both controls: null unless a stage has started and the game is not
// paused.
StageBase* HUDPanel::LiveStage() {
  StageBase* stage = LevelHub::Instance()->CurrentStage();
  if (!stage || LevelLogic::IsPaused() || !stage->stageStarted()) return nullptr;
  return stage;
}

void HUDPanel::PauseGame() {
  // Also reached when focus is lost, so without a live stage, or with the game already paused,
  // this does nothing.
  if (!LiveStage()) return;
  LevelHub* hub = LevelHub::Instance();
  base::SoundManager::Instance()->PlaySound(&hub->configAudio->buttonPress);
  base::StateManager::Instance()->Pause(true);
  hub->uiLogic->ShowPausePanel();
}

void HUDPanel::PressLeft() {
  StageBase* stage = LiveStage();
  const TutorialData* tutorial = RunTutorial();
  // The left control stays dead until the shoot lesson is done.
  if (stage && tutorial && tutorial->stageMainShootCompleted) stage->PressLeft();
}

void HUDPanel::PressRight() {
  StageBase* stage = LiveStage();
  const TutorialData* tutorial = RunTutorial();
  if (!stage || !tutorial) return;
  // OpenRightByPress is asked only while the hold lesson is open; if it returns true, the press
  // goes through before that lesson is done.
  if (tutorial->stageMainHoldCompleted || stage->OpenRightByPress()) stage->PressRight();
}

void HUDPanel::ReleaseLeft() {
  // Releases carry no tutorial condition, unlike the presses.
  if (StageBase* stage = LiveStage()) stage->ReleaseLeft();
}

void HUDPanel::ReleaseRight() {
  if (StageBase* stage = LiveStage()) stage->ReleaseRight();
}

}  // namespace game
