/*
 * Fills the component registry with the game's types, so that designer data can name them.
 * RegisterComponents is the single entry point: it registers the flow, stage and panel types
 * itself, then passes the same registry to one function per game area. It ends by hooking the
 * level's state dump into the engine's state reports, which has nothing to do with the registry.
 */
#include "game/GameComponents.h"

#include "base/BaseComponents.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/StateReports.h"
#include "game/dev/EnemyGallery.h"
#include "game/dev/LevelStateReport.h"
#include "game/flow/AudioLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/TextLabel.h"
#include "game/flow/TextLogic.h"
#include "game/main/MainStage.h"
#include "game/side/circle/CircleStage.h"
#include "game/side/dodge/DodgeStage.h"
#include "game/side/mirror/MirrorShip.h"
#include "game/side/mirror/MirrorStage.h"
#include "game/social/SocialManager.h"
#include "game/stages/ShipBase.h"
#include "game/ui/AchievementsPanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/LeaderboardsPanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShipPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/StylePanel.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UILogic.h"

namespace game {

// Each string is the name that data uses for the type beside it. A class can be renamed in C++
// without touching the data as long as its string stays, while changing a string breaks the data
// that still uses the old one.
void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Register<LevelHub>("LevelHub");
  registry.Register<AudioLogic>("AudioLogic");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<TextLogic>("TextLogic");
  registry.Register<LevelLogic>("LevelLogic");
  registry.Register<UILogic>("UILogic");
  registry.Register<ShipBase>("ShipBase");
  registry.Register<MainStage>("MainStage");
  registry.Register<DodgeStage>("DodgeStage");
  registry.Register<MirrorStage>("MirrorStage");
  registry.Register<MirrorShip>("MirrorShip");
  registry.Register<CircleStage>("CircleStage");
  registry.Register<HUDPanel>("HUDPanel");
  registry.Register<GameOverPanel>("GameOverPanel");
  registry.Register<MainMenuPanel>("MainMenuPanel");
  registry.Register<PausePanel>("PausePanel");
  registry.Register<RunePanel>("RunePanel");
  registry.Register<ShipPanel>("ShipPanel");
  registry.Register<ShopPanel>("ShopPanel");
  registry.Register<StylePanel>("StylePanel");
  registry.Register<SettingsPanel>("SettingsPanel");
  registry.Register<LanguagePanel>("LanguagePanel");
  registry.Register<TutorialPanel>("TutorialPanel");
  registry.Register<AchievementsPanel>("AchievementsPanel");
  registry.Register<LeaderboardsPanel>("LeaderboardsPanel");
  registry.Register<SocialManager>("SocialManager");
  registry.Register<EnemyGallery>("EnemyGallery");
  // These calls are explicit, so a new area needs its function declared in the header and called
  // here, or its types stay unknown to the registry.
  RegisterMainComponents(registry);
  RegisterCombatComponents(registry);
  RegisterHudComponents(registry);
  RegisterEnemyComponents(registry);
  RegisterEnemyKindComponents(registry);
  RegisterBackgroundComponents(registry);
  RegisterDodgeComponents(registry);
  RegisterCircleComponents(registry);
  // Only the section name and the function are handed over here; Dump itself does not run during
  // registration.
  engine::StateReports::Register(LevelStateReport::kSection, LevelStateReport::Dump);
}

}  // namespace game
