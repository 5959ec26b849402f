#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/config/EnemyData.h"
#include "game/config/EnemyType.h"

namespace game {

class EnemyPath;
class EnemyPiece;
class StageBase;

// Every enemy and prop on any stage: a root object with a list of pieces, each with its own
// health. The kinds decide how a hit is taken; the result of TakeDamage tells the bullet
// whether it stops.
class EnemyBase : public engine::Component {
 public:
  // The kind, set on the template: it picks the balance record.
  EnemyType type = EnemyType::CIRCLE_OBSTACLE;
  glm::vec4 color1{1.0f};  // colours of the enemy's particle effects
  glm::vec4 color2{1.0f};
  std::vector<EnemyPiece*> pieces;  // designer order; the pools copy the active pattern by index
  std::unique_ptr<EnemyPath> path;  // the enemy's own copy, or none
  StageBase* parentStage = nullptr;
  EnemyData enemyData;  // the enemy's own record, replaced at every reset

  EnemyBase();
  ~EnemyBase() override;
  void Fields(engine::FieldVisitor& v) override;

  // Stops the enemy's routines, takes a fresh balance record and gives every piece full health.
  virtual void ResetEnemy();
  virtual void SetPiecesHealth(int h);
  virtual float GetDifficultyFactor() { return 1.0f; }
  // A hit on one piece from source (a bullet's object, or none for a ship). True when the hit
  // is consumed and the bullet stops.
  virtual bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source);
  virtual bool IsStillAlive();
  // Destroyed by source: rewards where the kind pays them, then Kill.
  virtual void Eliminate(engine::GameObject* source);
  // Leaves play without a reward: off the current stage's lists and back to the pool.
  virtual void Kill();
  // Stores a copy of the path with loop counts for the run (infinite ones for props that loop
  // for ever). An empty path is stored as none.
  virtual void SetPath(const EnemyPath* enemyPath, bool infiniteLoops);
  // Returns the enemy to the pool it came from.
  virtual void PoolEnemy() = 0;

  // Fades the pieces in as a spawned prop enters the field. Virtual so that test enemies can
  // count the stage's calls.
  virtual void TransitionPiecesIn();
  // Fades the live pieces out and pools the enemy once they are gone, without a kill.
  virtual void TransitionPiecesOut();
};

}  // namespace game
