#include "game/ui/MainMenuPanel.h"

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigAudio.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

UILogic* Ui() {
  LevelHub* hub = LevelHub::Instance();
  return hub->uiLogic;
}

void SwitchOff(engine::GameObject* object) {
  if (object) object->SetActive(false);
}

}  // namespace

void MainMenuPanel::Fields(engine::FieldVisitor& v) {
  v("exitIcon", exitIcon);
  v("achievementsIcon", achievementsIcon);
  v("leaderboardsIcon", leaderboardsIcon);
  v("playButton", playButton);
  v("shipsButton", shipsButton);
  v("settingsButton", settingsButton);
}

void MainMenuPanel::Awake() {
  // A tap on a leaving menu is ignored, so a quick second tap cannot open two panels.
  OnClick(playButton, [this] { Play(); });
  OnClick(shipsButton, [this] { ChangeShips(); });
  OnClick(settingsButton, [this] { ShowSettings(); });
  OnClick(exitIcon, [this] { QuitGame(); });
  OnClick(achievementsIcon, [this] { ShowAchievement(); });
  OnClick(leaderboardsIcon, [this] { ShowLeaderboard(); });
}

void MainMenuPanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  SwitchOff(exitIcon);
  SwitchOff(achievementsIcon);
  SwitchOff(leaderboardsIcon);
  Extensions::TransitionIn(gameObject(), false, true);
}

void MainMenuPanel::Play() {
  PlayButtonPress();
  if (UILogic* ui = Ui()) ui->ShowStylePanel();
}

void MainMenuPanel::ChangeShips() {
  PlayButtonPress();
  if (UILogic* ui = Ui()) ui->ShowShipPanel();
}

void MainMenuPanel::ShowSettings() {
  if (UILogic* ui = Ui()) ui->ShowSettingsPanel();
}

void MainMenuPanel::ShowAchievement() { PlayButtonPress(); }

void MainMenuPanel::ShowLeaderboard() { PlayButtonPress(); }

void MainMenuPanel::QuitGame() {
  PlayButtonPress();
  Extensions::TransitionOut(gameObject(), false);
  LevelHub* hub = LevelHub::Instance();
  if (hub->levelLogic) hub->levelLogic->ExitGame();
}

}  // namespace game
