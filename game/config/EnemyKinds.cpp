#include "game/config/EnemyKinds.h"

#include "game/config/ConfigLevel.h"

namespace game {

namespace {

using B = MainBulletType;
using T = EnemyType;

// Columns: type, record, obstacle speed, prop, persistent, bullet, always whole.
constexpr EnemyKind kKinds[] = {
    {T::CIRCLE_OBSTACLE, nullptr,
     [](const ConfigLevel& c) { return c.circleParams.enemy_bullet_speed; }, false, false,
     std::nullopt, false},
    {T::DODGE_OBSTACLE, nullptr,
     [](const ConfigLevel& c) { return c.dodgeParams.enemy_obstacle_speed; }, false, false,
     std::nullopt, false},
    {T::MIRROR_OBSTACLE, nullptr,
     [](const ConfigLevel& c) { return c.mirrorParams.enemy_obstacle_speed; }, false, false,
     std::nullopt, false},
    {T::MAIN_CANNON, "enemy_cannon_data", nullptr, true, false, std::nullopt, false},
    {T::MAIN_CATAPULT, "enemy_catapult_data", nullptr, false, false, B::ENEMY_BULLET, false},
    {T::MAIN_CHARGER, "enemy_charger_data", nullptr, false, false, B::CHARGER, false},
    {T::MAIN_FIELDDOWN, "enemy_fieldDown_data", nullptr, true, false, std::nullopt, false},
    {T::MAIN_FIELDUP, "enemy_fieldUp_data", nullptr, true, false, std::nullopt, false},
    {T::MAIN_HEAVY, "enemy_heavy_data", nullptr, false, false, B::ENEMY_BULLET_SMALL, false},
    {T::MAIN_LIGHT, "enemy_light_data", nullptr, false, false, B::ENEMY_BULLET_SMALL, false},
    {T::MAIN_MEDIUM, "enemy_medium_data", nullptr, false, false, B::ENEMY_BULLET_SMALL, false},
    {T::MAIN_PORTAL, "enemy_portal_data", nullptr, true, false, std::nullopt, false},
    {T::MAIN_REFLECTOR, "enemy_reflector_data", nullptr, false, false, B::ENEMY_BULLET_SMALL,
     false},
    {T::MAIN_ROCK, "enemy_rock_data", nullptr, true, false, std::nullopt, true},
    {T::MAIN_RUBBER, "enemy_rubber_data", nullptr, true, false, std::nullopt, true},
    {T::MAIN_RUNE, "enemy_rune_data", nullptr, true, true, std::nullopt, false},
    {T::MAIN_SCOUT, "enemy_scout_data", nullptr, false, false, std::nullopt, false},
    {T::MAIN_SPINNER, "enemy_spinner_data", nullptr, false, false, B::ENEMY_BULLET, false},
    {T::MAIN_SPLITTER, "enemy_splitter_data", nullptr, true, false, std::nullopt, false},
    {T::MAIN_STAR, "enemy_star_data", nullptr, true, false, B::ENEMY_BULLET_SMALL, true},
    {T::MAIN_STATIC, "enemy_static_data", nullptr, false, false, B::ENEMY_BULLET, false},
    {T::MAIN_TELEPORTER, "enemy_teleporter_data", nullptr, false, false, B::TELEPORTER, false},
    {T::MAIN_WALL, "enemy_wall_data", nullptr, true, false, std::nullopt, true},
    {T::MAIN_BOSS, "enemy_boss_data", nullptr, true, true, B::ENEMY_BULLET, false},
};

static_assert(std::size(kKinds) == kEnemyTypeCount, "one row per enemy type");

constexpr bool InTypeOrder() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (static_cast<size_t>(kKinds[i].type) != i) return false;
  return true;
}
static_assert(InTypeOrder(), "rows follow the EnemyType values");

}  // namespace

std::span<const EnemyKind> EnemyKinds() { return kKinds; }

const EnemyKind* FindEnemyKind(EnemyType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kEnemyTypeCount ? &kKinds[i] : nullptr;
}

}  // namespace game
