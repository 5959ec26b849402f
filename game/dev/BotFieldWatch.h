#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/config/EnemyType.h"

namespace game {

class MatchData;
class StageBase;

// What the computer player sees of the main stage's field, for the balance report: how many
// enemies are on screen through a visit (and how long the field stood empty), and which enemy
// kind fired the bullet that just hit the ship.
class BotFieldWatch {
 public:
  // One frame of play on the current stage; says how the last main visit went when it ends.
  void Frame(const StageBase* stage, const MatchData& match, float dt);
  // The kind that fired the enemy bullet nearest the ship among those the last frame held and
  // this one has lost (a bullet is gone once it hits); "unknown" when there was none.
  std::string WhatHit(glm::vec2 ship) const;
  // Keeps this frame's enemy bullets for the next frame's WhatHit.
  void RememberBullets();

  // A kind's short name, from its balance record's key ("heavy" for MAIN_HEAVY).
  static std::string KindName(EnemyType type);

 private:
  void EndVisit();

  struct SeenBullet {
    const void* bullet;
    glm::vec2 position;
    std::string shooter;
  };
  std::vector<SeenBullet> bullets_;

  // The main visit being watched: from the first enemy on screen to the stage's end.
  const StageBase* visitStage_ = nullptr;
  int level_ = -1;
  int subLevel_ = -1;
  bool watching_ = false;
  float time_ = 0.0f;
  double enemyTime_ = 0.0;  // enemies on screen times seconds
  float emptyTime_ = 0.0f;
  float emptyRun_ = 0.0f;
  float longestEmpty_ = 0.0f;
};

}  // namespace game
