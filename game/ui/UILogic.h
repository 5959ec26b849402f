#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

class AchievementsPanel;
class GameOverPanel;
class HUDPanel;
class LeaderboardsPanel;
class LanguagePanel;
class MainMenuPanel;
class PausePanel;
class RunePanel;
class SettingsPanel;
class ShipPanel;
class ShopPanel;
class StylePanel;
class TutorialPanel;
class UIPanel;
class ConfigUI;

// The one UI controller of the play scene. It fits the camera and the UI to the device screen,
// puts the UI wrapper on the safe area, decides which panel is up (every show operation shows
// one and hides the others, always in the same order), and tells game objects whether a point
// is off screen or outside the design rectangle.
class UILogic : public engine::Component {
 public:
  engine::Canvas* canvas = nullptr;
  engine::Camera* cam = nullptr;
  GameOverPanel* gameOverPanel = nullptr;
  HUDPanel* hudPanel = nullptr;
  MainMenuPanel* mainMenuPanel = nullptr;
  PausePanel* pausePanel = nullptr;
  RunePanel* runePanel = nullptr;
  ShipPanel* shipPanel = nullptr;
  ShopPanel* shopPanel = nullptr;
  StylePanel* stylePanel = nullptr;
  SettingsPanel* settingsPanel = nullptr;
  LanguagePanel* languagePanel = nullptr;
  TutorialPanel* tutorialPanel = nullptr;
  // The on-device social service's two screens.
  AchievementsPanel* achievementsPanel = nullptr;
  LeaderboardsPanel* leaderboardsPanel = nullptr;
  engine::GameObject* fadePanel = nullptr;
  engine::GameObject* blackPanel = nullptr;
  engine::RectTransform* wrapperRect = nullptr;
  engine::GameObject* mainTransition = nullptr;
  engine::GameObject* dodgeTransition = nullptr;
  engine::GameObject* mirrorTransition = nullptr;
  engine::GameObject* circleTransition = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  // The covers that hide the scene while it starts; listens to the gameplay events; draws the
  // social service's screens where it has none of its own.
  void Awake() override;
  void OnDestroy() override;
  // Fits again whenever the screen or its safe area changes; Escape goes back (Back) and
  // Ctrl+Q quits where a program can quit.
  void Update() override;

  void Init();
  void InitWrapperSize();

  void ShowLevel();
  void ShowGameOverPanel(bool victory);
  void ShowMainMenuPanel();
  void ShowPausePanel();
  void ShowRunePanel();
  void ShowShipPanel();
  void ShowShopPanel();
  void ShowStylePanel();
  void ShowSettingsPanel();
  void ShowLanguagePanel();
  void ShowAchievementsPanel();
  void ShowLeaderboardsPanel();
  void HideTutorialPanel();
  // What Escape does: pauses a run, continues from the pause menu, goes back from a panel, and
  // on the main menu asks whether to quit (or takes the question back).
  void Back();

  // A point exactly on a bound is inside.
  bool IsOutsideScreen(glm::vec3 pos) const;
  bool IsOutsideSafeArea(glm::vec3 pos) const;

 private:
  // Shows `shown` (null: none) and hides the others in the fixed order, then the tutorial
  // panel when hideTutorial.
  void ShowOnly(const UIPanel* shown, bool hideTutorial, bool victory);
  void FitWrapper(const ConfigUI& ui);

  glm::ivec2 fittedScreen_{0};
  engine::Rect fittedSafeArea_;
  bool quitting_ = false;
  // Undoes each listener added in Awake.
  std::vector<std::function<void()>> stopListening_;
};

}  // namespace game
