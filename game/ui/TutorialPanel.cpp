/*
 * Brings tutorial overlays in and out, one step at a time. ShowStep maps a step to its method,
 * which first calls Show to clear the other overlays, then enters its own and, for overlays with
 * an animator, picks the demonstration to play. The hold and bars steps also reset their child
 * texts and arrows and schedule a delayed swap to a second text. Show(false) cancels that pending
 * swap before sending the overlays away. The panel's own object stays active afterwards, and that
 * active state tells Show whether this is the first overlay of the scene.
 */
#include "game/ui/TutorialPanel.h"

#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

// Lets the callers below pass optional texts and images without checking them: a missing component
// becomes a null object, which SwitchAtOnce ignores.
engine::GameObject* ObjectOf(engine::Component* component) {
  return component ? component->gameObject() : nullptr;
}

// Overlays go in with a forced enter, so one caught leaving turns round instead of waiting.
void SwitchAtOnce(engine::GameObject* object, bool on) {
  if (!object) return;
  // A text still fading out from the last showing would finish its leave and switch itself
  // off again; switching it off first ends that leave and puts it back in its normal pose.
  if (on && Extensions::IsOnTransitionOut(object)) object->SetActive(false);
  object->SetActive(on);
}

// An overlay without an animator still shows, just without a demonstration being chosen.
void SetAnimState(engine::Animator* animator, int value) {
  if (animator) animator->SetInteger("AnimState", value);
}

}  // namespace

void TutorialPanel::Fields(engine::FieldVisitor& v) {
  v("stageDodgePanel", stageDodgePanel);
  v("stageDodgeAnimator", stageDodgeAnimator);
  v("stageMirrorPanel", stageMirrorPanel);
  v("stageMirrorAnimator", stageMirrorAnimator);
  v("stageCirclePanel", stageCirclePanel);
  v("stageCircleAnimator", stageCircleAnimator);
  v("stageMainHoldPanel", stageMainHoldPanel);
  v("stageMainHoldAnimator", stageMainHoldAnimator);
  v("stageMainHoldText1", stageMainHoldText1);
  v("stageMainHoldText2", stageMainHoldText2);
  v("stageMainShootPanel", stageMainShootPanel);
  v("stageMainShootAnimator", stageMainShootAnimator);
  v("stageMainShieldPanel", stageMainShieldPanel);
  v("stageMainShieldAnimator", stageMainShieldAnimator);
  v("stageMainBarsPanel", stageMainBarsPanel);
  v("stageMainBarsAmmoArrow", stageMainBarsAmmoArrow);
  v("stageMainBarsShieldArrow", stageMainBarsShieldArrow);
  v("stageMainBarsHealthArrow", stageMainBarsHealthArrow);
  v("stageMainBarsAmmo", stageMainBarsAmmo);
  v("stageMainBarsShield", stageMainBarsShield);
  v("stageMainBarsHealth", stageMainBarsHealth);
  v("stageMainBarsText1", stageMainBarsText1);
  v("stageMainBarsText2", stageMainBarsText2);
  v("stageMainChargePanel", stageMainChargePanel);
  v("stageMainChargeAnimator", stageMainChargeAnimator);
}

// Has three outcomes: hiding cancels the timer and sends all overlays out, the first show wakes
// the panel with all eight overlays off, and a later show sends out whatever is up. None of them
// brings an overlay in; callers do that afterwards with Enter.
void TutorialPanel::Show(bool show, engine::GameObject* dodgePanel) {
  if (!show) {
    // A text swap still pending belongs to the overlay being cleared; it must not fire later
    // over whatever comes next.
    CancelInvoke();
    HideAllPanels();
    return;
  }
  // UILogic::Init switches this object off at scene start, so the branch runs for the first
  // overlay after that. HideAllPanels leaves the object on, so later calls skip it.
  if (!gameObject()->activeSelf()) {
    // The first overlay of the scene: everything starts off, and the overlay's own enter
    // transition brings it in right after.
    gameObject()->SetActive(true);
    SwitchAtOnce(stageMainHoldPanel, false);
    SwitchAtOnce(stageMainShootPanel, false);
    SwitchAtOnce(stageMainShieldPanel, false);
    SwitchAtOnce(stageMainBarsPanel, false);
    SwitchAtOnce(stageMainChargePanel, false);
    SwitchAtOnce(dodgePanel, false);
    SwitchAtOnce(stageMirrorPanel, false);
    SwitchAtOnce(stageCirclePanel, false);
    return;
  }
  HideAllPanels();
}

// Sends out every overlay without tracking which one is up. The list must match the one in Show:
// an overlay missing here would stay on screen under the next step.
void TutorialPanel::HideAllPanels() {
  Leave(stageMainHoldPanel);
  Leave(stageMainShootPanel);
  Leave(stageMainShieldPanel);
  Leave(stageMainBarsPanel);
  Leave(stageMainChargePanel);
  Leave(stageDodgePanel);
  Leave(stageMirrorPanel);
  Leave(stageCirclePanel);
}

void TutorialPanel::ShowOverlay(engine::GameObject* overlay, engine::Animator* animator,
                                int animState) {
  // Must come before Enter, because Show clears every overlay, including the one about to be
  // shown. In the other order the new overlay would be sent out again right after entering.
  Show(true, stageDodgePanel);
  Enter(overlay);
  SetAnimState(animator, animState);
}

// There is no default case, so a step value without a case changes nothing and leaves the current
// overlay as it is.
void TutorialPanel::ShowStep(TutorialStep step) {
  switch (step) {
    case TutorialStep::MAIN_HOLD:
      ShowMainHoldPanel();
      break;
    case TutorialStep::MAIN_SHOOT:
      ShowMainShootPanel();
      break;
    case TutorialStep::MAIN_SHIELD:
      ShowMainShieldPanel();
      break;
    case TutorialStep::MAIN_BARS:
      ShowMainBarsPanel();
      break;
    case TutorialStep::MAIN_CHARGE:
      ShowMainChargePanel();
      break;
    case TutorialStep::DODGE:
      ShowDodgePanel();
      break;
    case TutorialStep::MIRROR:
      ShowMirrorPanel();
      break;
    case TutorialStep::CIRCLE:
      ShowCirclePanel();
      break;
  }
}

// The three side stages share one animator state, kAnimSideStage; the overlay and its animator are
// what differ between them.
void TutorialPanel::ShowDodgePanel() {
  ShowOverlay(stageDodgePanel, stageDodgeAnimator, kAnimSideStage);
}

void TutorialPanel::ShowMirrorPanel() {
  ShowOverlay(stageMirrorPanel, stageMirrorAnimator, kAnimSideStage);
}

void TutorialPanel::ShowCirclePanel() {
  ShowOverlay(stageCirclePanel, stageCircleAnimator, kAnimSideStage);
}

void TutorialPanel::ShowMainShootPanel() {
  ShowOverlay(stageMainShootPanel, stageMainShootAnimator, kAnimShoot);
}

void TutorialPanel::ShowMainShieldPanel() {
  ShowOverlay(stageMainShieldPanel, stageMainShieldAnimator, kAnimShield);
}

void TutorialPanel::ShowMainChargePanel() {
  ShowOverlay(stageMainChargePanel, stageMainChargeAnimator, kAnimCharge);
}

// Does not go through ShowOverlay, because its texts have to be put back to their starting state
// before the overlay enters. After an earlier showing the second text may still be on and the
// first one off.
void TutorialPanel::ShowMainHoldPanel() {
  Show(true, stageDodgePanel);
  SwitchAtOnce(ObjectOf(stageMainHoldText1), true);
  SwitchAtOnce(ObjectOf(stageMainHoldText2), false);
  Enter(stageMainHoldPanel);
  SetAnimState(stageMainHoldAnimator, kAnimHold);
  // Four game seconds later the first text gives way to the second, unless Show(false) cancels the
  // call in between.
  Invoke("ChangeMainHoldPanelText", kHoldTextDelay, [this] { ChangeMainHoldPanelText(); });
}

// Same pattern as the hold step, but with seven items to restore: the first text, three arrows and
// three labels. It has no animator state to set. An item added to this group must also leave in
// ChangeMainBarsPanelText, or it would stay up beside the second text.
void TutorialPanel::ShowMainBarsPanel() {
  Show(true, stageDodgePanel);
  SwitchAtOnce(ObjectOf(stageMainBarsText1), true);
  SwitchAtOnce(ObjectOf(stageMainBarsAmmoArrow), true);
  SwitchAtOnce(ObjectOf(stageMainBarsShieldArrow), true);
  SwitchAtOnce(ObjectOf(stageMainBarsHealthArrow), true);
  SwitchAtOnce(ObjectOf(stageMainBarsAmmo), true);
  SwitchAtOnce(ObjectOf(stageMainBarsShield), true);
  SwitchAtOnce(ObjectOf(stageMainBarsHealth), true);
  SwitchAtOnce(ObjectOf(stageMainBarsText2), false);
  Enter(stageMainBarsPanel);
  // Waits five game seconds instead of the hold step's four before the swap.
  Invoke("ChangeMainBarsPanelText", kBarsTextDelay, [this] { ChangeMainBarsPanelText(); });
}

// Works on the two texts alone; the overlay around them and its demonstration carry on.
void TutorialPanel::ChangeMainHoldPanelText() {
  Leave(ObjectOf(stageMainHoldText1));
  Enter(ObjectOf(stageMainHoldText2));
}

// The arrows and labels leave together with the first text, so the second text is shown without
// them.
void TutorialPanel::ChangeMainBarsPanelText() {
  Leave(ObjectOf(stageMainBarsText1));
  Leave(ObjectOf(stageMainBarsAmmoArrow));
  Leave(ObjectOf(stageMainBarsShieldArrow));
  Leave(ObjectOf(stageMainBarsHealthArrow));
  Leave(ObjectOf(stageMainBarsAmmo));
  Leave(ObjectOf(stageMainBarsShield));
  Leave(ObjectOf(stageMainBarsHealth));
  Enter(ObjectOf(stageMainBarsText2));
}

}  // namespace game
