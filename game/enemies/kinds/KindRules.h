#pragma once

#include <glm/vec2.hpp>

#include "game/config/MainBulletType.h"

namespace engine {
class GameObject;
}

namespace game {

class EnemyBase;
class EnemyPiece;
class MainBullet;
class MainEnemy;
class MainParams;

// Small pieces of rules the main-stage kinds share.
namespace kinds {

// The bullet a hit came from, or none when the source is not a bullet (a ship, nothing).
MainBullet* BulletOf(engine::GameObject* source);
bool GamePaused();
// The run's main balance values.
const MainParams& Params();
// Fires one bullet for the enemy.
void Fire(glm::vec2 from, glm::vec2 dir, engine::GameObject* shooter, MainBulletType type,
          bool playSound);
// Obstacles that only the ship's side can wear down: any other hit is stopped untouched.
bool FriendlyOnlyHit(EnemyBase& enemy, int damage, EnemyPiece* contact, engine::GameObject* source);
// Turns the object about its own Z by the given degrees.
void Spin(engine::GameObject* object, float degrees);

}  // namespace kinds
}  // namespace game
