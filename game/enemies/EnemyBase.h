#pragma once

#include "engine/core/Component.h"
#include "game/config/EnemyData.h"
#include "game/config/EnemyType.h"

namespace game {

// Every enemy and prop on any stage. The stages only ever return enemies to their pools and
// fade props out; what an enemy is made of and how it moves belongs to the kinds.
class EnemyBase : public engine::Component {
 public:
  // The kind, set on the template: it picks the balance record, whose coins the wave logic
  // adds up when it draws up a visit.
  EnemyType type = EnemyType::CIRCLE_OBSTACLE;
  // The enemy's own copy of its kind's balance record.
  EnemyData enemyData;

  void Fields(engine::FieldVisitor& v) override;

  // Returns the enemy to the pool it came from.
  virtual void PoolEnemy() = 0;
  // Fades the pieces in as a spawned prop enters the field. Nothing to fade until the pieces
  // join the base with the enemy kinds.
  virtual void TransitionPiecesIn() {}
  // Fades the pieces out and pools the enemy when they are gone, without a kill.
  virtual void TransitionPiecesOut() = 0;
};

}  // namespace game
