/*
 * Drives the main menu and its quit question. The buttons lead on through the UI logic to the
 * style, ship and settings panels, or through the social manager to achievements and leaderboards.
 * The quit question lies over the menu and locks the buttons under it, so AskToQuit and CancelQuit
 * must lock and unlock in step, and Show resets both for a menu that was left with the question
 * open. Back switches between asking and cancelling.
 */
#include "game/ui/MainMenuPanel.h"

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/platform/SocialService.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigAudio.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/social/SocialManager.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

// Passes over a null object or one without a Button, so a menu that lacks some buttons can still
// be locked and unlocked.
void SetInteractable(engine::GameObject* object, bool interactable) {
  if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
    button->interactable = interactable;
}

}  // namespace

void MainMenuPanel::Fields(engine::FieldVisitor& v) {
  v("exitIcon", exitIcon);
  v("achievementsIcon", achievementsIcon);
  v("leaderboardsIcon", leaderboardsIcon);
  v("playButton", playButton);
  v("shipsButton", shipsButton);
  v("settingsButton", settingsButton);
  v("achievementsButton", achievementsButton);
  v("leaderboardsButton", leaderboardsButton);
  v("quitButton", quitButton);
  v("quitQuestion", quitQuestion);
  v("quitYesButton", quitYesButton);
  v("quitNoButton", quitNoButton);
}

void MainMenuPanel::Awake() {
  // A tap on a leaving menu is ignored, so a quick second tap cannot open two panels.
  OnClick(playButton, [this] { Play(); });
  OnClick(shipsButton, [this] { ChangeShips(); });
  OnClick(settingsButton, [this] { ShowSettings(); });
  OnClick(achievementsButton, [this] { ShowAchievement(); });
  OnClick(leaderboardsButton, [this] { ShowLeaderboard(); });
  OnClick(exitIcon, [this] { QuitGame(); });
  OnClick(achievementsIcon, [this] { ShowAchievement(); });
  OnClick(leaderboardsIcon, [this] { ShowLeaderboard(); });
  OnClick(quitButton, [this] { AskToQuit(); });
  OnClick(quitYesButton, [this] { QuitGame(); });
  OnClick(quitNoButton, [this] { CancelQuit(); });
}

void MainMenuPanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  base::BaseUtility::SetActive(exitIcon, false);
  base::BaseUtility::SetActive(achievementsIcon, false);
  base::BaseUtility::SetActive(leaderboardsIcon, false);
  base::BaseUtility::SetActive(quitQuestion, false);
  // Undoes the lock of an earlier AskToQuit; with the question switched off above, no other
  // control would release the menu.
  SetMenuInteractable(true);
  if (quitButton) quitButton->SetActive(CanQuit());
  // Read again at each opening, and both social buttons follow the same answer.
  const bool social = SocialManager::Service().Present();
  if (achievementsButton) achievementsButton->SetActive(social);
  if (leaderboardsButton) leaderboardsButton->SetActive(social);
  Extensions::TransitionIn(gameObject(), false, true);
}

void MainMenuPanel::Play() {
  PlayButtonPress();
  LevelHub::Instance()->uiLogic->ShowStylePanel();
}

void MainMenuPanel::ChangeShips() {
  PlayButtonPress();
  LevelHub::Instance()->uiLogic->ShowShipPanel();
}

void MainMenuPanel::ShowSettings() { LevelHub::Instance()->uiLogic->ShowSettingsPanel(); }

void MainMenuPanel::ShowAchievement() {
  PlayButtonPress();
  SocialManager::Instance()->ShowAchievements();
}

void MainMenuPanel::ShowLeaderboard() {
  PlayButtonPress();
  SocialManager::Instance()->ShowLeaderBoards();
}

void MainMenuPanel::QuitGame() {
  PlayButtonPress();
  // The menu starts to leave before the exit is requested, so further taps on it are ignored while
  // the program closes.
  Extensions::TransitionOut(gameObject(), false);
  LevelHub::Instance()->levelLogic->ExitGame();
}

bool MainMenuPanel::CanQuit() {
  const engine::RuntimePlatform p = engine::Application::platform();
  return p == engine::RuntimePlatform::Desktop || p == engine::RuntimePlatform::Headless ||
         p == engine::RuntimePlatform::Editor;
}

void MainMenuPanel::AskToQuit() {
  // Without a question object the menu must not be locked, because the No button that unlocks it
  // belongs to that question.
  if (!CanQuit() || !quitQuestion) return;
  PlayButtonPress();
  // The question sits over the menu: nothing under it answers until it is gone.
  SetMenuInteractable(false);
  Extensions::TransitionIn(quitQuestion, false, true);
}

// The Yes and No buttons are left out on purpose: they have to answer while the rest is locked. A
// button added to the menu must join this list, or it stays live under the question.
void MainMenuPanel::SetMenuInteractable(bool interactable) {
  for (engine::GameObject* button : {playButton, shipsButton, settingsButton, achievementsButton,
                                     leaderboardsButton, quitButton})
    SetInteractable(button, interactable);
}

void MainMenuPanel::CancelQuit() {
  // A second tap on No, while the question is already leaving, ends here without another sound or
  // transition.
  if (!IsAskingToQuit()) return;
  PlayButtonPress();
  SetMenuInteractable(true);
  Extensions::TransitionOut(quitQuestion, false);
}

// The question can still be active while it fades out, so being active is not enough; a leaving
// question counts as gone, and Back can then ask again.
bool MainMenuPanel::IsAskingToQuit() const {
  return quitQuestion && quitQuestion->activeSelf() && !Extensions::IsOnTransitionOut(quitQuestion);
}

void MainMenuPanel::Back() {
  if (IsAskingToQuit())
    CancelQuit();
  else
    AskToQuit();
}

}  // namespace game
