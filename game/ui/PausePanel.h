#pragma once

#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The pause menu during a run: continue, restart in the same style, back to the main menu,
// and the sound toggle. Leaving a run here skips the game-over sequence: no experience, no
// highscore.
class PausePanel : public UIPanel {
 public:
  engine::Text* soundButtonText = nullptr;
  engine::GameObject* continueButton = nullptr;  // calls ContinueGame
  engine::GameObject* restartButton = nullptr;   // calls RestartGame
  engine::GameObject* quitButton = nullptr;      // calls QuitGame
  engine::GameObject* soundButton = nullptr;     // calls ChangeSound

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  void Show(bool show);
  void UpdateSoundText();
  // The HUD comes back at once; the stage stays frozen for one more real second.
  void ContinueGame();
  void RestartGame();
  void QuitGame();
  void ChangeSound();
};

}  // namespace game
