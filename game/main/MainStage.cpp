#include "game/main/MainStage.h"

#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/main/MainShip.h"
#include "game/stages/ShipBase.h"

namespace game {

void MainStage::Fields(engine::FieldVisitor& v) {
  StageBase::Fields(v);
  // mainShip joins with the ship code.
}

void MainStage::ResetStage() {
  StageBase::ResetStage();
  extraShieldCooldown = 0.0f;
}

void MainStage::InitStage() {
  StageBase::InitStage();
  LevelHub* hub = LevelHub::Instance();
  if (!hub || !hub->configLevel || !stageData) return;
  stageData->waitForEnemiesToStartPattern = hub->configLevel->mainParams.waitForEnemiesToStarPattern;
  stageData->waitTimeAfterEachPattern = hub->configLevel->mainParams.waitTimeAfterEachPattern;
}

void MainStage::Update() { StageBase::Update(); }
void MainStage::EndStage() { StageBase::EndStage(); }
void MainStage::CleanStage() { StageBase::CleanStage(); }

void MainStage::SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* path, bool infiniteLoop,
                           int value, std::vector<EnemyBase*>& spawned) {
  StageBase::SpawnEnemy(enemyBase, path, infiniteLoop, value, spawned);
}

void MainStage::PressLeft() { StageBase::PressLeft(); }
void MainStage::ReleaseLeft() { StageBase::ReleaseLeft(); }
void MainStage::PressRight() { StageBase::PressRight(); }
void MainStage::ReleaseRight() { StageBase::ReleaseRight(); }

void MainStage::TakeDamage(int /*damage*/) {}
void MainStage::SpawnDamageBullets() {}
void MainStage::UpdateAmmo() {}
void MainStage::UpdateShield() {}
engine::Routine MainStage::ShowUpgradePanel() { co_return; }

}  // namespace game
