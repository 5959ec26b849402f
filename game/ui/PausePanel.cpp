/*
 * Handles the choices of the pause menu. Continue brings the level's display back and lets the
 * level logic end the pause after its wait, while restart and quit both report the run being left
 * and then hand over to the level logic's Init. The sound switch is shared with the settings
 * panel, which also writes the label.
 */
#include "game/ui/PausePanel.h"

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigAudio.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/social/AnalyticsManager.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

// The run being left, as the analytics hooks take it.
template <class Hook>
void ReportLeaving(Hook hook) {
  // Without a run record there is nothing to report, and the hook is not called.
  if (const MatchData* match = LevelHub::Instance()->MatchData())
    hook(match->match_style, match->match_level, match->match_subLevel,
         AnalyticsManager::Coins(match->match_coinsCollected));
}

}  // namespace

void PausePanel::Fields(engine::FieldVisitor& v) {
  v("soundButtonText", soundButtonText);
  v("continueButton", continueButton);
  v("restartButton", restartButton);
  v("quitButton", quitButton);
  v("soundButton", soundButton);
}

void PausePanel::Awake() {
  // A tap on a leaving panel is ignored: a second tap on Continue must not restart or quit
  // the run that has just resumed.
  OnClick(continueButton, [this] { ContinueGame(); });
  OnClick(restartButton, [this] { RestartGame(); });
  OnClick(quitButton, [this] { QuitGame(); });
  OnClick(soundButton, [this] { ChangeSound(); });
}

void PausePanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  // The sound may have been switched in the settings since the last pause, so the label is
  // rewritten at each opening.
  UpdateSoundText();
  Extensions::TransitionIn(gameObject(), false, true);
}

void PausePanel::UpdateSoundText() { SettingsPanel::WriteSoundText(soundButtonText); }

void PausePanel::ContinueGame() {
  PlayButtonPress();
  LevelHub::Instance()->uiLogic->ShowLevel();
  LevelHub::Instance()->levelLogic->WaitToUnpause();
}

void PausePanel::RestartGame() {
  PlayButtonPress();
  // Reported before Init, since the report reads the hub's current run record and Init moves on
  // from that run.
  ReportLeaving(AnalyticsManager::RestartGame);
  LevelHub::Instance()->levelLogic->Init(true, false);
}

void PausePanel::QuitGame() {
  PlayButtonPress();
  ReportLeaving(AnalyticsManager::QuitGame);
  // Differs from RestartGame in the first argument: false leads to the main menu, true straight
  // into another run.
  LevelHub::Instance()->levelLogic->Init(false, false);
}

void PausePanel::ChangeSound() {
  SettingsPanel::FlipSound();
  UpdateSoundText();
}

}  // namespace game
