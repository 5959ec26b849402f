#include "game/stages/StageBase.h"

#include <algorithm>

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/stages/ShipBase.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

LevelLogic* Logic() {
  LevelHub* hub = LevelHub::Instance();
  return hub ? hub->levelLogic : nullptr;
}

MatchData* Match() {
  LevelLogic* logic = Logic();
  return logic ? logic->matchData.get() : nullptr;
}

void PlayStageSwitch() {
  LevelHub* hub = LevelHub::Instance();
  if (hub && hub->configAudio) base::SoundManager::Instance()->PlaySound(&hub->configAudio->stageSwitch);
}

}  // namespace

void StageBase::Fields(engine::FieldVisitor& v) {
  v("stageType", stageType);
  v("ship", ship);
  v("background", background);
  v("airParticles", airParticles);
}

void StageBase::ResetStage() {
  if (!stageData) stageData = std::make_unique<StageData>();
  stageData->usedEnemyGroups.clear();
  stageData->usedEnemyCategories.clear();
  stageData->usedEnemyTemplates.clear();
  CleanStage();
}

void StageBase::InitStage() {
  CleanStage();
  LevelHub* hub = LevelHub::Instance();

  Extensions::TransitionIn(background, false, false);
  if (ship) {
    ship->UpdateSprite();
    glm::vec3 p = ship->transform()->position();
    if (hub && hub->configUI) p.y = hub->configUI->shipPositionY;
    ship->transform()->SetPosition(p);
    if (ship->piece) {
      ship->piece->SetActive(false);
      Extensions::TransitionIn(ship->piece, false, false);
    }
    if (ship->trailParticles1) ship->trailParticles1->Play();
  }
  if (airParticles) airParticles->Play();

  gameObject()->SetActive(true);

  if (MatchData* match = Match()) match->match_invincibleTime = 0.0f;
  if (hub && hub->uiLogic) hub->uiLogic->HideTutorialPanel();

  StartRoutine(UpdateWaves());
}

void StageBase::EndStage() {
  RemoveActiveEnemies();
  RemoveActiveProps(true);
  if (ship) ship->StopFlashEffect();
  if (stageData) stageData->stageStarted = false;
  if (ship) {
    if (ship->trailParticles1) ship->trailParticles1->Stop();
    Extensions::TransitionOut(ship->piece, false);
  }
}

void StageBase::NextStage() {
  CleanStage();
  LevelLogic* logic = Logic();
  MatchData* match = Match();
  LevelHub* hub = LevelHub::Instance();
  if (!logic || !match || !hub || !hub->configLevel) return;

  if (stageType != StageType::MAIN) {
    logic->NextMainStage();
    PlayStageSwitch();
    return;
  }
  const bool lastSubLevel = match->match_subLevel >= hub->configLevel->game_subLevelsPerLevel - 1;
  if (lastSubLevel || match->match_style == StyleType::ONEDIMENSION) {
    // The level-change playout of the main background joins here together with the
    // backgrounds. A one-dimension run passing between sublevels of one level stays silent.
    if (lastSubLevel) PlayStageSwitch();
    logic->NextMainStage();
  } else {
    logic->NextOtherStage();
    PlayStageSwitch();
  }
}

void StageBase::CleanStage() {
  StopAllRoutines();
  CancelInvoke();
  if (ship) ship->StopFlashEffect();
  if (airParticles) airParticles->Stop();
  if (stageData) {
    stageData->totalCoins = 0;
    stageData->spawnedEnemies = 0;
    stageData->leftPressed = false;
    stageData->rightPressed = false;
    stageData->leftUsed = false;
    stageData->rightUsed = false;
    stageData->stageStarted = false;
  }
  Extensions::TransitionOut(background, false);
  RemoveActiveEnemies();
  RemoveActiveProps(true);
  gameObject()->SetActive(false);
}

void StageBase::ForceEndStage(bool victory) {
  StopAllRoutines();
  CancelInvoke();
  MatchData* match = Match();
  if (victory && match && match->match_style != StyleType::INFINITE) {
    Invoke("ShowVictory", 0.5f, [this] { ShowVictory(); });
  } else {
    Invoke("EndStage", 0.5f, [this] { EndStage(); });
    Invoke("NextStage", 1.0f, [this] { NextStage(); });
  }
}

void StageBase::ShowVictory() {
  LevelHub* hub = LevelHub::Instance();
  if (hub && hub->uiLogic) hub->uiLogic->ShowGameOverPanel(true);
}

void StageBase::ShowDefeat() {
  LevelHub* hub = LevelHub::Instance();
  if (hub && hub->uiLogic) hub->uiLogic->ShowGameOverPanel(false);
}

void StageBase::Update() {
  if (!stageData || !stageData->stageStarted || LevelLogic::IsPaused()) return;
  MatchData* match = Match();
  const float speedFactor = match ? match->match_speedFactor : 1.0f;
  stageData->patternTime += engine::Time::deltaTime() * speedFactor;
  if (stageData->leftPressed) HoldLeft();
  if (stageData->rightPressed) HoldRight();
}

engine::Routine StageBase::UpdateWaves() {
  co_await WaitToStartWave();
  co_await ShowTutorials();
  co_await SpawnEnemies();
  co_await WrapUpStage();
}

engine::Routine StageBase::WaitToStartWave() {
  co_await engine::Wait(1.5f);
  // The main stage is started from outside: the run start, the style panel, the rune panel
  // or the shop.
  if (stageType != StageType::MAIN) stageData->stageStarted = true;
  while (!stageData->stageStarted) co_await engine::Wait(0.1f);
  co_await engine::Wait(0.5f);
}

// The tutorial steps of each stage fill this in; a stage without pending steps goes on at once.
engine::Routine StageBase::ShowTutorials() { co_return; }

// The wave logic fills this in; a stage with no pattern spawns nothing and wraps up at once.
engine::Routine StageBase::SpawnEnemies() { co_return; }

engine::Routine StageBase::WrapUpStage() {
  // Props, coins and queued spawns do not hold the stage open.
  while (!stageData->activeEnemies.empty()) co_await engine::Wait(0.1f);
  EndStage();
  co_await engine::Wait(0.5f);
  NextStage();
}

void StageBase::PressLeft() {
  if (!stageStarted()) return;
  stageData->leftPressed = true;
  stageData->leftUsed = true;
}

void StageBase::PressRight() {
  if (!stageStarted()) return;
  stageData->rightPressed = true;
  stageData->rightUsed = true;
}

void StageBase::ReleaseLeft() {
  if (stageStarted()) stageData->leftPressed = false;
}

void StageBase::ReleaseRight() {
  if (stageStarted()) stageData->rightPressed = false;
}

void StageBase::RemoveActiveEnemies() {
  if (!stageData) return;
  // Pooling leaves the lists alone, so walking them while pooling is safe; copies guard
  // against a pool that does call back.
  std::vector<EnemyBase*> enemies;
  enemies.swap(stageData->activeEnemies);
  for (EnemyBase* e : enemies)
    if (e) e->PoolEnemy();
  std::vector<CoinBase*> coins;
  coins.swap(stageData->activeCoins);
  for (CoinBase* c : coins)
    if (c) c->PoolCoin();
}

void StageBase::AddEnemy(EnemyBase* enemy) {
  if (stageData) stageData->activeEnemies.push_back(enemy);
}

void StageBase::RemoveEnemy(EnemyBase* enemy) {
  if (!stageData) return;
  auto& list = stageData->activeEnemies;
  auto it = std::find(list.begin(), list.end(), enemy);
  if (it != list.end()) list.erase(it);
}

void StageBase::AddProp(EnemyBase* prop) {
  if (stageData) stageData->activeProps.push_back(prop);
}

void StageBase::RemoveProp(EnemyBase* prop) {
  if (!stageData) return;
  auto& list = stageData->activeProps;
  auto it = std::find(list.begin(), list.end(), prop);
  if (it != list.end()) list.erase(it);
}

void StageBase::RemoveActiveProps(bool removePersistent) {
  if (!stageData) return;
  std::vector<EnemyBase*> old;
  old.swap(stageData->activeProps);
  std::vector<EnemyBase*> kept;
  for (EnemyBase* prop : old) {
    if (!prop) continue;
    if (!removePersistent && prop->enemyData.isPersistent)
      kept.push_back(prop);
    else
      prop->TransitionPiecesOut();
  }
  // A fading prop that removed itself meanwhile is already out of old; anything added during
  // the walk stays.
  kept.insert(kept.end(), stageData->activeProps.begin(), stageData->activeProps.end());
  stageData->activeProps = std::move(kept);
}

}  // namespace game
