#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/stages/StageData.h"
#include "game/stages/StageType.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CoinBase;
class EnemyBase;
class ShipBase;

// What the four stages share: the stage record, start, end and cleaning, the wave routine that
// runs a stage from its start to its end, the bookkeeping of what is on the field, the two
// buttons and the hand-over to the next stage. Each stage object stays in the scene for the
// whole play scene and is only switched on while it is current, so its record and usage
// counters last the run.
//
// Overrides call the base operation and add their own work around it.
class StageBase : public engine::Component {
 public:
  StageType stageType = StageType::MAIN;
  ShipBase* ship = nullptr;
  // The stage's backdrop; it enters when the stage starts and leaves when it is cleaned.
  engine::GameObject* background = nullptr;
  engine::ParticleSystem* airParticles = nullptr;
  // Made by the first ResetStage.
  std::unique_ptr<StageData> stageData;

  void Fields(engine::FieldVisitor& v) override;

  virtual void ResetStage();
  virtual void InitStage();
  virtual void EndStage();
  virtual void NextStage();
  virtual void CleanStage();
  virtual void ForceEndStage(bool victory);
  virtual void ShowVictory();
  virtual void ShowDefeat();
  // Advances the pattern time and applies the held buttons, once per rendered frame.
  void Update() override;
  virtual engine::Routine WaitToStartWave();
  virtual engine::Routine ShowTutorials();
  virtual engine::Routine SpawnEnemies();
  virtual engine::Routine WrapUpStage();
  virtual void SwitchedPattern() {}
  virtual void PressLeft();
  virtual void PressRight();
  virtual void HoldLeft() {}
  virtual void HoldRight() {}
  virtual void ReleaseLeft();
  virtual void ReleaseRight();

  void RemoveActiveEnemies();
  void AddEnemy(EnemyBase* enemy);
  void RemoveEnemy(EnemyBase* enemy);
  void AddProp(EnemyBase* prop);
  void RemoveProp(EnemyBase* prop);
  void RemoveActiveProps(bool removePersistent);
  engine::Routine UpdateWaves();

  bool stageStarted() const { return stageData && stageData->stageStarted; }

 protected:
  StageBase() = default;
};

}  // namespace game
