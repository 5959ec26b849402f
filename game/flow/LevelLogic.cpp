/*
 * Drives the play scene from its start to quitting. Start hides the backdrops and launches
 * StartUp, which loads the saved record, fills the pools and calls Init. Runs begin through
 * BeginRun, which makes a new matchData, resets the stages and restarts the randomizer;
 * SwitchStage then makes one stage current. Player input and the run's clocks act on that stage
 * and record only once gameInitialized is set and while nothing is paused. Other components follow
 * through the hub's events, which are raised in the middle of these sequences, so moving a Raise
 * changes what its listeners find.
 */
#include "game/flow/LevelLogic.h"

#include <cstdio>

#include "base/core/StateManager.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/InputState.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainStage.h"
#include "game/side/circle/CircleStage.h"
#include "game/side/dodge/DodgeStage.h"
#include "game/side/mirror/MirrorShip.h"
#include "game/side/mirror/MirrorStage.h"
#include "game/stages/ShipBase.h"

namespace game {

using engine::Input;
using engine::Key;

namespace {

// Passes null through, so a stage or backdrop the scene does not have ends up as a null object for
// SetActive instead of a null dereference here.
engine::GameObject* ObjectOf(engine::Component* component) {
  return component ? component->gameObject() : nullptr;
}

engine::GameObject* BackgroundOf(StageBase* stage) {
  return stage ? ObjectOf(stage->background) : nullptr;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares GlobalData,
// and unique_ptr needs the complete type to delete it.
LevelLogic::LevelLogic() = default;
LevelLogic::~LevelLogic() = default;

void LevelLogic::Fields(engine::FieldVisitor& v) {
  v("developEnabled", developEnabled);
  v("mainCamera", mainCamera);
  v("mainStage", mainStage);
  v("dodgeStage", dodgeStage);
  v("mirrorStage", mirrorStage);
  v("circleStage", circleStage);
  v("mainBackgroundOut", mainBackgroundOut);
}

bool LevelLogic::IsPaused() {
  base::StateManager* state = base::StateManager::Existing();
  return state && state->IsPaused();
}

// A side stage the scene did not bind gives null, as does a value outside the enum, so callers
// test the result or know the stage exists.
StageBase* LevelLogic::GetStage(StageType stageType) const {
  switch (stageType) {
    case StageType::MAIN:
      return mainStage;
    case StageType::DODGE:
      return dodgeStage;
    case StageType::MIRROR:
      return mirrorStage;
    case StageType::CIRCLE:
      return circleStage;
  }
  return nullptr;
}

void LevelLogic::Start() {
  engine::Application::SetTargetFrameRate(30);
  invincible = false;
  if (mainCamera) mainCamera->gameObject()->SetActive(true);
  if (mainCamera) mainCamera->SetEnabled(true);
  // The backdrops stay off while the pools fill; StartUp turns them on just before the first Init.
  base::BaseUtility::SetActive(ObjectOf(mainBackgroundOut), false);
  for (StageBase* stage :
       {static_cast<StageBase*>(mainStage), static_cast<StageBase*>(dodgeStage),
        static_cast<StageBase*>(mirrorStage), static_cast<StageBase*>(circleStage)})
    base::BaseUtility::SetActive(BackgroundOf(stage), false);
  LevelHub::Instance()->events.sceneStarting.Raise();
  // While this is false, ReadKeyboard, FixedUpdate and DevelopmentKeys all return at once, so
  // nothing touches the run before StartUp has built it.
  gameInitialized = false;
  StartRoutine(StartUp());
}

// The waits before Init add up to at least 0.35 seconds (five of 0.05 and one of 0.1), and
// startedUp follows at least 2 seconds after sceneReady.
engine::Routine LevelLogic::StartUp() {
  co_await engine::Wait(0.05f);
  // The saved record has to exist before Init, because InitMatchData takes the selected ship and
  // the tutorial progress from it.
  globalData = std::make_unique<GlobalData>();
  pickInitialLanguage = globalData->LoadGlobalData();
  co_await engine::Wait(0.05f);
  // The pools fill one per wait, so no single frame carries all of them: particles first (the
  // enemies' and bullets' effects come from them), then enemies, then bullets.
  LevelHub* hub = LevelHub::Instance();
  hub->particlesLogic->Init();
  co_await engine::Wait(0.05f);
  hub->enemiesLogic->Init();
  co_await engine::Wait(0.05f);
  hub->bulletsLogic->Init();
  co_await engine::Wait(0.05f);
  base::BaseUtility::SetActive(ObjectOf(mainBackgroundOut), true);
  base::BaseUtility::SetActive(BackgroundOf(mainStage), true);
  base::BaseUtility::SetActive(BackgroundOf(circleStage), true);
  base::BaseUtility::SetActive(BackgroundOf(dodgeStage), true);
  base::BaseUtility::SetActive(BackgroundOf(mirrorStage), true);
  co_await engine::Wait(0.1f);
  // The saved stageMainBarsCompleted decides whether this counts as a first game: until it is set,
  // Init gets firstGame true and goes into the tutorial instead of the main menu.
  Init(false, !globalData->tutorialData.stageMainBarsCompleted);
  gameInitialized = true;
  hub->events.sceneReady.Raise();
  co_await engine::Wait(2.0f);
  hub->events.startedUp.Raise();
}

// Clears currentStage before the reset, so no stage counts as current until the caller's
// SwitchStage. Listeners of runBegun find the new record and the reset stages in place. The
// randomizer is built anew, so a run does not continue the side stage order of the one before.
void LevelLogic::BeginRun() {
  InitMatchData();
  currentStage = nullptr;
  ResetStages();
  LevelHub::Instance()->events.runBegun.Raise();
  randomizer.emplace(3);
}

// Begins a run on the main stage and picks what is shown first. A due language choice comes before
// everything else, then a first game, then the main menu, and last a restart. Only the first game
// and the restart set stageStarted here; the other two leave the stage waiting.
void LevelLogic::Init(bool restart, bool firstGame) {
  LevelHub* hub = LevelHub::Instance();
  // A run given up above the first level plays that level's backdrop out, as a level change.
  if (currentStage && currentStage == mainStage && matchData && matchData->match_level >= 1 &&
      mainBackgroundOut)
    mainBackgroundOut->SetData();
  // Keeps the previous record alive for the restart branch, since BeginRun replaces matchData. The
  // backdrop test above also has to come before BeginRun, which clears currentStage and puts a
  // level 0 record in place.
  std::shared_ptr<MatchData> old = matchData;
  BeginRun();

  // Has to come before the branches below: they set stageStarted on currentStage, which BeginRun
  // left null.
  SwitchStage(StageType::MAIN);

  GameEvents& events = hub->events;
  if (pickInitialLanguage) {
    events.languageChoiceDue.Raise();
  } else if (firstGame) {
    matchData->match_style = StyleType::STANDARD;
    matchData->isTutorial = true;
    // A first game runs every tutorial step, whatever the saved record says.
    matchData->tutorialData = std::make_shared<TutorialData>();
    events.runShown.Raise();
    if (currentStage && currentStage->stageData) currentStage->stageData->stageStarted = true;
  } else if (!restart) {
    events.mainMenuDue.Raise();
  } else {
    // A restart keeps the style and the tutorial progress of the run before; all else starts
    // fresh. isTutorial is not carried over: MatchData::UpdateIntensity sets it again while
    // firstLevelCompleted is false.
    if (old) {
      matchData->match_style = old->match_style;
      matchData->tutorialData = old->tutorialData;
    }
    events.runShown.Raise();
    if (currentStage && currentStage->stageData) currentStage->stageData->stageStarted = true;
  }
  base::StateManager::Instance()->Pause(false);
}

void LevelLogic::StartRunAt(int level, int subLevel, StageType stageType) {
  BeginRun();
  // Level and sublevel go into the record before SwitchStage, so the stage's InitStage already
  // runs with the requested position.
  matchData->match_style = StyleType::STANDARD;
  matchData->match_level = level;
  matchData->match_subLevel = subLevel;
  // A run that got this far has played the first level.
  if (level > 0 && matchData->tutorialData) matchData->tutorialData->firstLevelCompleted = true;
  LevelHub::Instance()->events.runShown.Raise();
  SwitchStage(stageType);
  // The main stage waits for a panel to start it; there is none on this way in. Side stages
  // start themselves.
  if (stageType == StageType::MAIN) currentStage->stageData->stageStarted = true;
  base::StateManager::Instance()->Pause(false);
}

// Builds the run record in steps that depend on each other: the ship's start values become the
// upgrade values, UpdateShipData derives the maxima from those, and the current health, ammo and
// shield are filled from the maxima.
void LevelLogic::InitMatchData() {
  LevelHub* hub = LevelHub::Instance();
  auto match = std::make_shared<MatchData>();
  const ConfigLevel& config = *hub->configLevel;
  if (globalData) {
    const ShipsParams& ship = config.shipParams.at(static_cast<size_t>(globalData->selectedShip));
    match->upgrade_maxHealth = ship.startHealth;
    match->upgrade_maxAmmo = ship.startAmmo;
    match->upgrade_maxShield = ship.startShield;
  }
  // Must precede UpdateShipData, which works on matchData and would otherwise change the old
  // record, or return early when there is none.
  matchData = match;
  UpdateShipData();
  // Raised after the maxima are known but before the current values are filled, so a listener that
  // changes a maximum still gets a full ship.
  hub->events.runRecordMade.Raise();
  match->ship_health = match->ship_maxHealth;
  match->ship_ammo = match->ship_maxAmmo;
  match->ship_shield = match->ship_maxShield;
  match->tutorialData =
      globalData ? globalData->CopyTutorialData() : std::make_shared<TutorialData>();
  match->match_speedFactor = config.game_startSpeedFactor;
  UpdateShipSprites();
}

void LevelLogic::UpdateShipData() {
  if (!matchData) return;
  const ConfigLevel& config = *LevelHub::Instance()->configLevel;
  MatchData& m = *matchData;
  m.ship_maxHealth = m.upgrade_maxHealth;
  m.ship_maxAmmo = config.upgradeParams.maxAmmo_percent * static_cast<float>(m.upgrade_maxAmmo);
  m.ship_maxShield =
      config.upgradeParams.maxShield_percent * static_cast<float>(m.upgrade_maxShield);
  m.ship_ammoRechargeRate = config.mainParams.ammoRechargeRate * m.ship_maxAmmo;
  m.ship_shieldRechargeRate = config.mainParams.shieldRechargeRate * m.ship_maxShield;
}

void LevelLogic::UpdateShipSprites() {
  if (!globalData) return;
  const ShipsParams& params = LevelHub::Instance()->configLevel->shipParams.at(
      static_cast<size_t>(globalData->selectedShip));
  auto give = [&params](ShipBase* ship) {
    if (!ship) return;
    ship->healthySprite = params.healthySprite;
    ship->damagedSprite = params.damagedSprite;
    ship->veryDamagedSprite = params.veryDamagedSprite;
  };
  give(mainStage ? mainStage->ship : nullptr);
  give(dodgeStage ? dodgeStage->ship : nullptr);
  // The mirror stage has two ships. Both need their sprites before the refresh loop below, where a
  // single UpdateSprite call covers the pair.
  give(mirrorStage ? mirrorStage->part1 : nullptr);
  give(mirrorStage ? mirrorStage->part2 : nullptr);
  give(circleStage ? circleStage->ship : nullptr);
  for (StageBase* stage :
       {static_cast<StageBase*>(mainStage), static_cast<StageBase*>(dodgeStage),
        static_cast<StageBase*>(mirrorStage), static_cast<StageBase*>(circleStage)})
    if (stage && stage->ship)
      stage->ship->UpdateSprite();  // the mirror's first ship refreshes both
}

void LevelLogic::ResetStages() {
  for (StageBase* stage :
       {static_cast<StageBase*>(mainStage), static_cast<StageBase*>(circleStage),
        static_cast<StageBase*>(mirrorStage), static_cast<StageBase*>(dodgeStage)})
    if (stage) stage->ResetStage();
}

// currentStage is set before InitStage runs, and stageSwitched is raised after it, so listeners
// find the new stage already initialised. The event is raised even when the scene has no such
// stage and currentStage is null.
void LevelLogic::SwitchStage(StageType stageType) {
  currentStage = GetStage(stageType);
  if (currentStage) currentStage->InitStage();
  LevelHub::Instance()->events.stageSwitched.Raise();
}

// Refills ammo and shield, but not health, then moves on one sublevel. With 3 sublevels per level,
// sublevel 1 becomes 2 and stays on the level; from 2 the count reaches 3, which is above 2, so
// the level goes up and the sublevel returns to 0.
void LevelLogic::NextMainStage() {
  if (!matchData) return;
  LevelHub* hub = LevelHub::Instance();
  MatchData& m = *matchData;
  m.ship_ammo = m.ship_maxAmmo;
  m.ship_shield = m.ship_maxShield;
  m.match_subLevel += 1;
  if (m.match_subLevel > hub->configLevel->game_subLevelsPerLevel - 1) {
    m.match_level += 1;
    m.match_subLevel = 0;
    ResetPatternTemplateCount();
    if (m.tutorialData) m.tutorialData->firstLevelCompleted = true;
    // The saved record is separate from the run's tutorial data, so it is marked as well. The test
    // limits the write to the first time a level is finished.
    if (globalData && !globalData->tutorialData.firstLevelCompleted) {
      globalData->tutorialData.firstLevelCompleted = true;
      globalData->SaveGlobalData();
    }
  }
  SwitchStage(StageType::MAIN);
}

void LevelLogic::ResetPatternTemplateCount() {
  // Only the group counters start over with a level; categories and templates last the run.
  for (StageBase* stage :
       {static_cast<StageBase*>(mainStage), static_cast<StageBase*>(circleStage),
        static_cast<StageBase*>(dodgeStage), static_cast<StageBase*>(mirrorStage)})
    if (stage && stage->stageData) stage->stageData->usedEnemyGroups.clear();
}

// In the tutorial's first level the side stages come in a fixed order: sublevel 0 leads to the
// circle, 1 to dodge and 2 to the mirror. After that the randomizer chooses.
void LevelLogic::NextOtherStage() {
  if (matchData && matchData->isTutorial && matchData->match_level == 0 &&
      matchData->match_subLevel >= 0 && matchData->match_subLevel <= 2) {
    static constexpr StageType kTutorialOrder[] = {StageType::CIRCLE, StageType::DODGE,
                                                   StageType::MIRROR};
    SwitchStage(kTutorialOrder[matchData->match_subLevel]);
    return;
  }
  if (!randomizer) randomizer.emplace(3);
  // The cast depends on the numeric values of StageType, so reordering that enum changes which
  // stages can follow.
  SwitchStage(static_cast<StageType>(randomizer->GetRoundRobin() + 1));
}

// Development keys are read first and also work during a pause, unlike the player's keys.
void LevelLogic::Update() {
  DevelopmentKeys();
  ReadKeyboard();
}

// Turns key edges into presses and releases on the current stage. Each side stays shut until the
// tutorial step that teaches it is completed: shooting for the left, holding for the right.
void LevelLogic::ReadKeyboard() {
  if (!gameInitialized || IsPaused() || !currentStage || !currentStage->stageStarted() ||
      !matchData)
    return;
  const TutorialData* tutorial = matchData->tutorialData.get();
  const bool leftOpen = tutorial && tutorial->stageMainShootCompleted;
  bool rightOpen = tutorial && tutorial->stageMainHoldCompleted;
  // A gamepad's shoulders and triggers are the same two buttons as the arrows.
  auto down = [](Key a, Key b, Key pad) {
    return Input::GetKeyDown(a) || Input::GetKeyDown(b) || Input::GetKeyDown(pad);
  };
  auto up = [](Key a, Key b, Key pad) {
    return Input::GetKeyUp(a) || Input::GetKeyUp(b) || Input::GetKeyUp(pad);
  };
  if (leftOpen && down(Key::LeftArrow, Key::A, Key::GamepadLeft)) currentStage->PressLeft();
  if (down(Key::RightArrow, Key::D, Key::GamepadRight)) {
    // While the right side is shut, the stage is asked whether this press opens it. If so, the
    // same press goes on to PressRight, so the player need not press twice.
    if (!rightOpen) rightOpen = currentStage->OpenRightByPress();
    if (rightOpen) currentStage->PressRight();
  }
  if (leftOpen && up(Key::LeftArrow, Key::A, Key::GamepadLeft)) currentStage->ReleaseLeft();
  if (rightOpen && up(Key::RightArrow, Key::D, Key::GamepadRight)) currentStage->ReleaseRight();
}

void LevelLogic::FixedUpdate() {
  if (!gameInitialized || IsPaused() || !currentStage || !matchData) return;
  // The HUD's bars follow the run here, and it keeps the ship's resources within their range.
  LevelHub::Instance()->events.runStepped.Raise();
  matchData->match_gameTime += engine::Time::fixedDeltaTime();
  // Invulnerability runs down in game speed, while the run time above counts plain seconds: at
  // speed factor 1.5, a value of 3 is used up in 2 seconds. It keeps falling below zero, so
  // anything at or under zero means it is over.
  matchData->match_invincibleTime -= engine::Time::fixedDeltaTime() * matchData->match_speedFactor;
}

void LevelLogic::WaitToUnpause() { StartRoutine(UnpauseAfterASecond()); }

engine::Routine LevelLogic::UnpauseAfterASecond() {
  // A real-time wait, unlike those of the other routines, because it has to run out while the game
  // is still paused.
  co_await engine::WaitReal(1.0f);
  base::StateManager::Instance()->Pause(false);
}

// Stopping comes first: a pending StartUp or unpause must not act during the exit, and the fade
// routine would be stopped too if it were started earlier.
void LevelLogic::ExitGame() {
  StopAllRoutines();
  CancelInvoke();
  StartRoutine(FadeOutAndQuit());
}

engine::Routine LevelLogic::FadeOutAndQuit() {
  // Half a second passes before sceneQuitting, and another half gives its listeners time to play
  // out before the program ends.
  co_await engine::Wait(0.5f);
  LevelHub::Instance()->events.sceneQuitting.Raise();
  co_await engine::Wait(0.5f);
  engine::Application::Quit();
}

void LevelLogic::DevelopmentKeys() {
  if (!(developEnabled || engine::Application::developMode) || !gameInitialized || !currentStage)
    return;
  LevelHub* hub = LevelHub::Instance();

  if (Input::GetKeyUp(Key::End) && globalData) {
    engine::Preferences::DeleteAll();
    // Reloading brings the record in memory in line with the emptied preferences. The current
    // run's record is left as it is.
    globalData->LoadGlobalData();
  }
  if (Input::GetKeyUp(Key::Alpha1)) hub->events.runEnded.Raise(true);
  if (Input::GetKeyUp(Key::Alpha2)) hub->events.runEnded.Raise(false);
  // These two are not mirror images: the gain also raises the score, and the loss does not take it
  // back.
  if (Input::GetKeyDown(Key::KeypadPlus) && matchData) matchData->GainCoins(100.0f);
  if (Input::GetKeyDown(Key::KeypadMinus) && matchData) matchData->GainCoins(-100.0f);
  if (Input::GetKeyDown(Key::K)) invincible = !invincible;
  if (Input::GetKeyDown(Key::H) && mainStage) mainStage->TakeDamage(-1);
  if (Input::GetKeyDown(Key::J) && mainStage) mainStage->TakeDamage(1);
  if (Input::GetKeyDown(Key::X)) currentStage->ForceEndStage(false);
  if (Input::GetKeyDown(Key::N) && globalData) {
    // The remainder wraps the last language round to the first: with 3 languages, index 2 gives 3
    // % 3 = 0.
    const int next = (static_cast<int>(globalData->currentLanguage) + 1) % kTextLanguageCount;
    globalData->ChangeLanguage(static_cast<TextLanguage>(next));
  }
  static constexpr Key kShipKeys[] = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5};
  for (int i = 0; i < 5; ++i) {
    if (!Input::GetKeyDown(kShipKeys[i]) || !globalData) continue;
    // A data set with fewer ships than keys ignores the extra keys instead of reading past
    // the list.
    if (static_cast<size_t>(i) >= hub->configLevel->shipParams.size()) continue;
    // Only the sprites change at once. The ship's health, ammo and shield values are read by
    // InitMatchData and so apply from the next run.
    globalData->selectedShip = i;
    UpdateShipSprites();
  }
  static constexpr Key kShotKeys[] = {Key::Keypad1, Key::Keypad2, Key::Keypad3, Key::Keypad4};
  for (int i = 0; i < 4; ++i)
    if (Input::GetKeyDown(kShotKeys[i])) Screenshot(i + 1);
}

void LevelLogic::Screenshot(int scale) {
  engine::RenderSystem* render = engine::RenderSystem::Current();
  if (!render) return;
  // The game never reads the wall clock, so shots are named by the time and frame since the
  // program started: unique within a session, and the same in a replay.
  const double t = engine::Time::realtimeSinceStartup();
  // Whole seconds are split into hours, minutes and seconds: at 3725.4 seconds and frame 900 the
  // stamp is 01_02_05_f900, and a shot at scale 2 is named Screenshot_01_02_05_f900x2.png.
  const int total = static_cast<int>(t);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d_%02d_%02d_f%d", total / 3600, (total / 60) % 60,
                total % 60, engine::Time::frameCount());
  std::string dir = engine::Application::persistentDataPath();
  // The separator is added only when missing; an empty directory stays empty, which makes the path
  // relative.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const std::string path = dir + "Screenshot_" + stamp + "x" + std::to_string(scale) + ".png";
  std::string error;
  if (!render->Screenshot(path, scale, error))
    engine::Log::Error("Screenshot not written: " + error);
}

}  // namespace game
