#pragma once

#include "engine/core/Component.h"
#include "game/config/EnemyData.h"

namespace game {

// Every enemy and prop on any stage. The stages only ever return enemies to their pools and
// fade props out; what an enemy is made of and how it moves belongs to the kinds.
class EnemyBase : public engine::Component {
 public:
  // The enemy's own copy of its kind's balance record.
  EnemyData enemyData;

  // Returns the enemy to the pool it came from.
  virtual void PoolEnemy() = 0;
  // Fades the pieces out and pools the enemy when they are gone, without a kill.
  virtual void TransitionPiecesOut() = 0;
};

}  // namespace game
