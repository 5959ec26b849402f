#pragma once

#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
}

namespace game {

// The main menu between runs: play (through the style choice), ships and settings, and where
// the platform has a social service the achievements and leaderboards. The quit, achievements
// and leaderboards icons are switched off whenever the menu opens; their operations are reached
// through the menu's own buttons.
class MainMenuPanel : public UIPanel {
 public:
  engine::GameObject* exitIcon = nullptr;
  engine::GameObject* achievementsIcon = nullptr;
  engine::GameObject* leaderboardsIcon = nullptr;
  engine::GameObject* playButton = nullptr;      // calls Play
  engine::GameObject* shipsButton = nullptr;     // calls ChangeShips
  engine::GameObject* settingsButton = nullptr;  // calls ShowSettings
  // On only where the platform has a social service to show.
  engine::GameObject* achievementsButton = nullptr;  // calls ShowAchievement
  engine::GameObject* leaderboardsButton = nullptr;  // calls ShowLeaderboard
  // Where a program can close itself (the desktop): a visible quit control, and the question
  // it asks before it quits.
  engine::GameObject* quitButton = nullptr;     // calls AskToQuit
  engine::GameObject* quitQuestion = nullptr;   // shown by AskToQuit
  engine::GameObject* quitYesButton = nullptr;  // calls QuitGame
  engine::GameObject* quitNoButton = nullptr;   // calls CancelQuit

  void Fields(engine::FieldVisitor& v) override;
  // Binds the buttons (and the icons, which call their operations while they are on).
  void Awake() override;

  void Show(bool show);
  void Play();
  void ChangeShips();
  void ShowSettings();
  void ShowAchievement();
  void ShowLeaderboard();
  // Leaves, then fades the screen out and quits the program.
  void QuitGame();
  void AskToQuit();
  void CancelQuit();
  bool IsAskingToQuit() const;
  // Escape on the menu: asks to quit, or takes the question back.
  void Back();
  // True on platforms whose programs close themselves (not phones, not a browser tab).
  static bool CanQuit();

 private:
  void SetMenuInteractable(bool interactable);
};

}  // namespace game
