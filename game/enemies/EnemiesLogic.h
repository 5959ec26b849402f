#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class CircleCoin;
class CircleEnemy;
class DodgeCoin;
class DodgeEnemy;
class MainEnemy;
class MirrorCoin;
class MirrorEnemy;

// The pools of every enemy and coin. Nothing is destroyed during a run: a fetch pops the
// most recently returned object (or copies the template when the stack is empty) and brings
// its pieces back to the template's pattern; the stages then reset it.
class EnemiesLogic : public engine::Component {
 public:
  std::vector<CircleEnemy*> circleEnemies;
  std::vector<CircleCoin*> circleCoins;
  std::vector<DodgeEnemy*> dodgeEnemies;
  std::vector<DodgeCoin*> dodgeCoins;
  std::vector<MirrorEnemy*> mirrorEnemies;
  std::vector<MirrorCoin*> mirrorCoins;
  // One stack per template; made the first time an enemy of the template returns.
  std::unordered_map<const engine::GameObject*, std::vector<MainEnemy*>> mainEnemies;

  // Once at start-up, after the particle pools and before the bullet pools.
  void Init();

  MainEnemy* GetMainEnemy(MainEnemy* t, engine::Transform* parent);
  void PoolMainEnemy(MainEnemy* e);
  CircleEnemy* GetCircleEnemy(CircleEnemy* t, engine::Transform* parent);
  void PoolCircleEnemy(CircleEnemy* e);
  DodgeEnemy* GetDodgeEnemy(DodgeEnemy* t, engine::Transform* parent);
  void PoolDodgeEnemy(DodgeEnemy* e);
  MirrorEnemy* GetMirrorEnemy(MirrorEnemy* t, engine::Transform* parent);
  void PoolMirrorEnemy(MirrorEnemy* e);
  CircleCoin* GetCircleCoin(engine::Transform* parent);
  MirrorCoin* GetMirrorCoin(engine::Transform* parent);
  DodgeCoin* GetDodgeCoin(engine::Transform* parent);
  void PoolCircleCoin(CircleCoin* c);
  void PoolMirrorCoin(MirrorCoin* c);
  void PoolDodgeCoin(DodgeCoin* c);

  // Fills the circle pool ahead of its stage, one object per few real milliseconds, from five
  // real seconds after start-up.
  engine::Routine PreloadCircleEnemies();
};

}  // namespace game
