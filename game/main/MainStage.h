#pragma once

#include "engine/core/Routine.h"
#include "game/stages/StageBase.h"

namespace game {

class MainShip;

// The shooter at the heart of a run. The right button charges and fires, the left one raises
// the shield; ammo and shield energy recharge after a pause in use.
class MainStage : public StageBase {
 public:
  MainShip* mainShip = nullptr;  // the same object as ship
  bool charging = false;
  float chargingTime = 0.0f;
  float ammoRechargeCooldown = 0.0f;
  bool protecting = false;
  float shieldRechargeCooldown = 0.0f;
  float extraShieldCooldown = 0.0f;  // 0 or less: the extra shield is ready

  MainStage() { stageType = StageType::MAIN; }
  void Fields(engine::FieldVisitor& v) override;

  void ResetStage() override;
  void NextStage() override;
  void InitStage() override;
  void Update() override;
  void EndStage() override;
  void CleanStage() override;
  base::BaseAudioElement* StageSong() override;
  void SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* path, bool infiniteLoop, int value,
                  std::vector<EnemyBase*>& spawned) override;
  void PressLeft() override;
  void ReleaseLeft() override;
  void PressRight() override;
  void ReleaseRight() override;
  // While the hold lesson demonstrates the right button, a press of it ends the lesson at once:
  // the player has seen enough, the button opens and the press charges a real shot.
  bool OpenRightByPress() override;

  // Damage to the ship (positive) or healing (negative).
  void TakeDamage(int damage);
  void SpawnDamageBullets();
  void UpdateAmmo();
  void UpdateShield();
  engine::Routine ShowUpgradePanel();
  // The main stage's opening of a visit, for this stage or a stand-in of it.
  static engine::Routine OpenMainVisit(StageBase& stage, bool& drawPatterns);

 protected:
  bool holdLessonShowing_ = false;
  bool StartsItself() const override;
  engine::Routine PlayTutorialSteps(TutorialData& tutorial) override;
  engine::Routine OpenVisit(bool& drawPatterns) override;
};

}  // namespace game
