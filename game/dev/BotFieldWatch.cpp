/*
 * Gathers figures on main-stage visits and traces hits on the ship back to the enemy that fired.
 * Each frame adds its time and enemy count to running totals, which are logged as one line when
 * the visit ends. For hits, the enemy bullets of one frame are kept and compared with those still
 * live in the next. WhatHit therefore has to run before RememberBullets in a frame, or the bullet
 * that vanished is already forgotten.
 */
#include "game/dev/BotFieldWatch.h"

#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/config/ConfigUI.h"
#include "game/config/EnemyKinds.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/stages/StageBase.h"
#include "game/stages/StageData.h"

namespace game {

// Strips the record key's prefix and suffix, so "enemy_heavy_data" becomes "heavy". A type without
// a kind or key is reported as an obstacle.
std::string BotFieldWatch::KindName(EnemyType type) {
  const EnemyKind* kind = FindEnemyKind(type);
  if (!kind || !kind->recordKey) return "obstacle";
  std::string key = kind->recordKey;  // enemy_<kind>_data
  const std::string head = "enemy_", tail = "_data";
  if (key.rfind(head, 0) == 0) key.erase(0, head.size());
  if (key.size() > tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0)
    key.erase(key.size() - tail.size());
  return key;
}

void BotFieldWatch::Frame(const StageBase* stage, const MatchData& match, float dt) {
  const bool onMain = stage && stage->stageType == StageType::MAIN && stage->stageStarted();
  // A new level or sublevel ends the visit even on the same stage object. Control then goes on
  // below, so the same frame can open the next visit.
  if (watching_ && (!onMain || stage != visitStage_ || match.match_level != level_ ||
                    match.match_subLevel != subLevel_))
    EndVisit();
  if (!onMain || dt <= 0.0f) return;
  LevelHub* hub = LevelHub::Instance();
  int onScreen = 0;
  for (const EnemyBase* e : stage->stageData->activeEnemies) {
    if (!e || !e->gameObject()->activeInHierarchy()) continue;
    if (!hub->configUI->IsOutsideScreen(e->transform()->position())) ++onScreen;
  }
  if (!watching_) {
    // The visit's count starts with its first enemy: the caption and the shop before it are
    // the stage switch, not an empty field.
    if (onScreen == 0) return;
    watching_ = true;
    visitStage_ = stage;
    level_ = match.match_level;
    subLevel_ = match.match_subLevel;
    time_ = emptyTime_ = emptyRun_ = longestEmpty_ = 0.0f;
    enemyTime_ = 0.0;
  }
  time_ += dt;
  // Weighting the count by time makes the average independent of frame rate: 2 enemies for 3 s and
  // 4 for 1 s add up to 10, which over 4 s is 2.5.
  enemyTime_ += static_cast<double>(onScreen) * dt;
  if (onScreen == 0) {
    emptyTime_ += dt;
    emptyRun_ += dt;
  } else {
    // A gap counts once the field fills again; the last one is the wrap-up's.
    if (emptyRun_ > longestEmpty_) longestEmpty_ = emptyRun_;
    emptyRun_ = 0.0f;
  }
}

void BotFieldWatch::EndVisit() {
  watching_ = false;
  if (time_ <= 0.0f) return;
  // The wrap-up's last moments after the last kill belong to the stage switch.
  const float tail = emptyRun_;
  // The closing gap leaves both the total and the empty time. With 60 s watched, 9 s of them empty
  // and the last 4 s a closing gap, the report says 56 s and 5 s empty, or 8.9 %. Enemy time needs
  // no correction, as an empty field adds nothing to it.
  const float time = time_ - tail;
  const float empty = emptyTime_ - tail;
  const float longest = longestEmpty_;
  char line[200];
  std::snprintf(line, sizeof line,
                "bot: main visit at level %d sublevel %d: %.1f s, %.2f enemies on screen, %.1f %% "
                "empty, longest empty %.1f s",
                level_, subLevel_, time, time > 0.0f ? enemyTime_ / time : 0.0,
                time > 0.0f ? 100.0f * empty / time : 0.0f, longest);
  engine::Log::Info(line);
}

std::string BotFieldWatch::WhatHit(glm::vec2 ship) const {
  LevelHub* hub = LevelHub::Instance();
  std::string what = "unknown";
  float best = 1e9f;
  for (const SeenBullet& seen : bullets_) {
    // A remembered bullet counts as gone when it has left the active list or is still there but
    // has done its damage. The stored pointer is only compared, not followed, so it may outlive
    // its bullet.
    bool gone = true;
    for (const MainBullet* b : hub->bulletsLogic->activeBullets)
      if (b == seen.bullet && !b->madeDamage) gone = false;
    const float d = glm::length(seen.position - ship);
    if (gone && d < best) {
      best = d;
      what = seen.shooter;
    }
  }
  return what;
}

void BotFieldWatch::RememberBullets() {
  bullets_.clear();
  LevelHub* hub = LevelHub::TryInstance();
  if (!hub) return;
  for (const MainBullet* b : hub->bulletsLogic->activeBullets) {
    if (!b || b->IsFriendlyBullet() || b->madeDamage) continue;
    // The shooter's name is stored as text now, since the enemy may be gone by the time its bullet
    // hits.
    const EnemyBase* shooter =
        b->parentObject ? b->parentObject->GetComponentInParent<EnemyBase>(true) : nullptr;
    // A shot the ship's own bullets turned (a reflector's) has no enemy behind it.
    bullets_.push_back({b, b->Position(),
                        shooter ? KindName(shooter->type)
                                : "a bullet of type " + std::to_string(static_cast<int>(b->type))});
  }
}

}  // namespace game
