#pragma once

#include <optional>
#include <span>

#include "game/config/EnemyType.h"
#include "game/config/MainBulletType.h"

namespace game {

class ConfigLevel;

// What the rules fix for one kind of enemy, whatever its balance record says. The table is
// built from the one list of kinds (EnemyKindList.h): a new kind is a line there.
struct EnemyKind {
  EnemyType type;
  // The component class of a main-stage kind, as registered; none for the side-stage
  // obstacles, whose class belongs to their stage.
  const char* className = nullptr;
  // Its balance record in mainParams; none for the side-stage obstacles, whose record is a
  // default one with their stage's speed (obstacleSpeed).
  const char* recordKey = nullptr;
  float (*obstacleSpeed)(const ConfigLevel&) = nullptr;
  bool prop = false;
  bool persistent = false;
  // The bullet the kind's code is written for; none keeps the record's.
  std::optional<MainBulletType> bullet = std::nullopt;
  // Whatever the template shows, the pool hands it back with every piece live.
  bool alwaysWhole = false;
  // Its shots leave from a barrel point its template names.
  bool aims = false;
};

// Every kind, in the order of EnemyType.
std::span<const EnemyKind> EnemyKinds();
// The row of a type; none for a value outside EnemyType.
const EnemyKind* FindEnemyKind(EnemyType type);

}  // namespace game
