#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "game/config/TextTranslation.h"
#include "game/flow/StyleType.h"
#include "game/social/SocialManager.h"
#include "game/ui/UIPanel.h"

namespace base {
class BaseFillBar2D;
}

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The end of a run, won or lost. It pauses the game and plays one sequence in real time: the
// medal on a victory, the run's results with its coins counted over into experience, a popup
// for every ship or style the new experience levels unlock (each can be tried at once), the
// infinite style after the first victory ever, and last the quit and play-again buttons.
//
// The panel's own object carries nothing to see; everything shown is one of its blocks (the
// results, the three popups), which come and go with their transitions. The quit and
// play-again buttons sit inside the results block, so they leave with it.
class GameOverPanel : public UIPanel {
 public:
  engine::Text* titleText = nullptr;
  engine::Image* titleImage = nullptr;
  engine::SpriteRef victorySprite;
  engine::SpriteRef defeatSprite;
  engine::Text* gameTimeText = nullptr;
  engine::Text* enemiesKilledText = nullptr;
  engine::Text* levelReachedText = nullptr;
  engine::Text* currentExpLevelText = nullptr;
  engine::Text* highScoreText = nullptr;
  base::BaseFillBar2D* expBar = nullptr;
  engine::GameObject* quitButton = nullptr;       // calls Quit
  engine::GameObject* playAgainButton = nullptr;  // calls Restart
  engine::Text* scoreText = nullptr;
  engine::GameObject* shipPanel = nullptr;
  engine::Image* shipVisual = nullptr;
  engine::Image* shipBackImage = nullptr;
  engine::GameObject* healthStatBar = nullptr;
  engine::GameObject* shieldStatBar = nullptr;
  engine::GameObject* ammoStatBar = nullptr;
  engine::GameObject* stylePanel = nullptr;
  engine::Image* styleVisual = nullptr;
  engine::Text* descriptionText = nullptr;
  // The style popup's title, which names the style unlocked.
  engine::Text* styleTitleText = nullptr;
  engine::GameObject* medalPanel = nullptr;
  engine::GameObject* scorePanel = nullptr;
  // The popups' buttons, bound in Awake.
  engine::GameObject* tryShipButton = nullptr;     // calls TryShip
  engine::GameObject* closeShipButton = nullptr;   // calls CloseShipPanel
  engine::GameObject* tryStyleButton = nullptr;    // calls TryStyle
  engine::GameObject* closeStyleButton = nullptr;  // calls CloseStylePanel
  engine::GameObject* closeMedalButton = nullptr;  // calls CloseMedalPanel

  // State, reset by every Show(true).
  int currentLevel = 0;  // experience level when the panel opened, before the coins went in
  bool victory = false;
  bool playAgain = false;  // the player tried an unlocked ship or style
  int unlockedShip = 0;
  int obtainedScore = 0;
  StyleType unlockedStyle = StyleType::STANDARD;
  // The board and score this run goes to: always the run's own score, not the style's best.
  SocialManager::LeaderBoardsName saveToLeaderBoardName = SocialManager::LeaderBoardsName::normal;
  int saveToLeaderBoardScore = 0;

  void Fields(engine::FieldVisitor& v) override;
  // Binds the quit, play-again and popup buttons.
  void Awake() override;

  // Showing pauses the game, clears every block and starts the sequence; hiding stops it and
  // sends the blocks away.
  void Show(bool show, bool victory);

  // Stores a new best score of the run's style and returns the style's best.
  int UpdateHighscore();
  // The run's achievements (its style's on a victory, the infinite style's levels reached) and
  // its score on the style's board, reported once per game over.
  void UpdateAchievement();
  void UpdateLeaderBoard();
  // Opens the popup for what experience level `level` unlocks, if anything.
  void ShowUnlocked(int level);
  void ShowStylePanel(StyleType style);
  void ShowShipPanel(int shipIndex);

  void TryShip();
  void CloseShipPanel();
  void TryStyle();
  void CloseStylePanel();
  void CloseMedalPanel();
  // A new run in the same style (or the style just tried).
  void Restart();
  // Back to the main menu.
  void Quit();

  // The progress line below the experience bar: "$1" becomes the experience gained inside the
  // level, then "$2" what the level needs.
  static std::string FormatProgress(const std::string& label, int exp, int total);

 private:
  engine::Routine ControlSequence();
  engine::Routine UpdateExp();
  // Switches the panel's own object off once the blocks have left.
  engine::Routine SwitchOffAfter(float seconds);
  // The bar and the progress line for the experience held now; true at the maximum level.
  bool ShowExpProgress();
};

}  // namespace game
