/*
 * Expands the list of kinds into a constant table and finds a kind's row by its type. The row's
 * position doubles as the EnemyType value, which the compile-time checks guarantee, so a lookup is
 * just a range test and an index.
 */
#include "game/config/EnemyKinds.h"

#include "game/config/ConfigLevel.h"

namespace game {

namespace {

// The list's bullet column names a MainBulletType, or RECORD to keep the record's.
constexpr std::optional<MainBulletType> RECORD = std::nullopt;
using enum MainBulletType;

// The speed column is pasted after "c.", giving for example c.dodgeParams.enemy_obstacle_speed.
// Fields a row leaves out keep their defaults, so a side kind's recordKey stays null.
constexpr EnemyKind kKinds[] = {
#define SIDE_KIND(kind, number, speed) \
  {.type = EnemyType::kind, .obstacleSpeed = [](const ConfigLevel& c) { return c.speed; }},
#define MAIN_KIND(kind, number, Class, record, prop_, persistent_, bullet_, alwaysWhole_, aims_) \
  {.type = EnemyType::kind,                                                                      \
   .className = #Class,                                                                          \
   .recordKey = #record,                                                                         \
   .prop = prop_,                                                                                \
   .persistent = persistent_,                                                                    \
   .bullet = bullet_,                                                                            \
   .alwaysWhole = alwaysWhole_,                                                                  \
   .aims = aims_},
#include "game/config/EnemyKindList.h"
};

static_assert(std::size(kKinds) == kEnemyTypeCount, "one row per enemy type");

// Swapping two lines of the list keeps the count right but fails this check, as row 4 would then
// hold type 5.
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
  // The range test guards the index: 23 gives the last row, 24 and -1 give null.
  return i >= 0 && i < kEnemyTypeCount ? &kKinds[i] : nullptr;
}

}  // namespace game
