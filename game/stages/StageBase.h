#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/config/StageType.h"
#include "game/flow/TutorialStep.h"
#include "game/stages/EnemyPatternFilter.h"
#include "game/stages/EnemyPatternListRef.h"
#include "game/stages/IStageBackground.h"
#include "game/stages/StageData.h"

namespace base {
class BaseAudioElement;
}

namespace engine {
class ParticleSystem;
}

namespace game {

class CoinBase;
class EnemyBase;
class EnemyPath;
class EnemyPattern;
class ShipBase;
class TutorialData;

// What the four stages share: the stage record, start, end and cleaning, the wave routine that
// runs a stage from its start to its end, the bookkeeping of what is on the field, the two
// buttons and the hand-over to the next stage. Each stage object stays in the scene for the
// whole play scene and is only switched on while it is current, so its record and usage
// counters last the run.
//
// Overrides call the base operation and add their own work around it. What a stage does its
// own way it says through the hooks below; the base never asks which stage it is.
class StageBase : public engine::Component {
 public:
  StageType stageType = StageType::MAIN;
  ShipBase* ship = nullptr;
  // "enemyPatterns": "main" reads data/patterns/main.json; none spawns nothing.
  EnemyPatternListRef enemyPatterns;
  // The stage's backdrop; it is revealed when the stage starts and hidden when it is cleaned.
  IStageBackground* background = nullptr;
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
  // Draws up the visit's patterns and plays them one after another.
  virtual engine::Routine SpawnEnemies();
  // Queues one pattern's enemies and serves the queue until it is empty. The pattern belongs
  // to enemyPatterns, which outlives the routine.
  virtual engine::Routine SpawnPattern(const EnemyPattern* ep);
  virtual engine::Routine WrapUpStage();
  // Queues the rune sublevel's rune enemies; the first pattern of the visit serves them.
  virtual void SpawnRune();
  virtual void SwitchedPattern() {}
  // Creates the enemies of one spawn request and appends them to spawned, which the caller
  // hands over empty and reuses, so that serving the queue allocates nothing once warm. Each
  // stage spawns its own way; the base has no field to put an enemy on and spawns none.
  virtual void SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* path, bool infiniteLoop, int value,
                          std::vector<EnemyBase*>& spawned);
  // The music the stage starts with; the side stages share theirs, so moving between them
  // leaves it running.
  virtual base::BaseAudioElement* StageSong();
  virtual void PressLeft();
  virtual void PressRight();
  virtual void HoldLeft() {}
  virtual void HoldRight() {}
  virtual void ReleaseLeft();
  virtual void ReleaseRight();
  // A right press that arrives while the right button is still locked by the lessons. A stage
  // whose demonstration of that button is showing ends it here and opens the button, so the
  // press goes through (true); anywhere else the press is ignored (false).
  virtual bool OpenRightByPress() { return false; }

  void RemoveActiveEnemies();
  void AddEnemy(EnemyBase* enemy);
  void RemoveEnemy(EnemyBase* enemy);
  void AddProp(EnemyBase* prop);
  void RemoveProp(EnemyBase* prop);
  void RemoveActiveProps(bool removePersistent);
  engine::Routine UpdateWaves();
  // Picks one pattern of the filter, the least used of those whose difficulty fits the last 3
  // intensity units (intensity 0: no window), and counts the choice; none when nothing fits.
  const EnemyPattern* GetEnemyPattern(int intensity, EnemyPatternFilter filter);
  // Patterns of a visit at this intensity: a step from minPatternCount to maxPatternCount.
  int GetPatternCount(int intensity) const;

  bool stageStarted() const { return stageData && stageData->stageStarted; }

  // +1, or -1 for a ship of this stage that banks against the buttons.
  virtual float BankDirection(const ShipBase& /*ship*/) const { return 1.0f; }

 private:
  // Handed to SpawnEnemy, kept for its capacity.
  std::vector<EnemyBase*> spawned_;

 protected:
  StageBase() = default;
  // Runs the tutorial pattern of a filter until all of its enemies are spawned.
  virtual engine::Routine SpawnTutorialPattern(EnemyPatternFilter filter);
  void CompleteTutorialStep(bool TutorialData::*flag);
  // The tutorial steps of this stage that the run has not completed.
  virtual engine::Routine PlayTutorialSteps(TutorialData& tutorial);
  // Brings up one tutorial overlay.
  void ShowTutorialStep(TutorialStep step);

  // Hooks of the variants.
  // Whether the stage starts its waves itself, a second and a half after it comes up.
  virtual bool StartsItself() const { return true; }
  // The stage's one tutorial step: its flag in the tutorial records (none: no step) and its
  // overlay. A stage with more steps overrides PlayTutorialSteps instead.
  virtual bool TutorialData::*TutorialFlag() const { return nullptr; }
  virtual TutorialStep TutorialOverlay() const { return TutorialStep::DODGE; }
  // Work of a visit before its patterns are drawn; clears drawPatterns when the visit must
  // draw none.
  virtual engine::Routine OpenVisit(bool& drawPatterns);
};

}  // namespace game
