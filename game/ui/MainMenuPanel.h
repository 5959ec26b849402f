#pragma once

#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
}

namespace game {

// The main menu between runs: play (through the style choice), ships and settings. The quit,
// achievements and leaderboards icons are switched off whenever the menu opens; their
// operations stay bound to whatever controls the template gives them.
class MainMenuPanel : public UIPanel {
 public:
  engine::GameObject* exitIcon = nullptr;
  engine::GameObject* achievementsIcon = nullptr;
  engine::GameObject* leaderboardsIcon = nullptr;
  engine::GameObject* playButton = nullptr;      // calls Play
  engine::GameObject* shipsButton = nullptr;     // calls ChangeShips
  engine::GameObject* settingsButton = nullptr;  // calls ShowSettings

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
};

}  // namespace game
