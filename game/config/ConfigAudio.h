#pragma once

#include "base/audio/BaseAudioElement.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// Every sound of the game, one element each, named by the field that holds it. The sound manager
// keeps pointers to these elements, so they live as long as the hub.
class ConfigAudio {
 public:
  base::BaseAudioElement songMainStage;
  base::BaseAudioElement songOtherStage;
  base::BaseAudioElement bulletEnemy;
  base::BaseAudioElement bulletMainShip;
  base::BaseAudioElement bulletMainLaser;
  base::BaseAudioElement enemyBounce;
  base::BaseAudioElement enemyDestroy;
  base::BaseAudioElement enemyDestroyRune;
  base::BaseAudioElement enemyHit;
  base::BaseAudioElement enemyHitWall;
  base::BaseAudioElement enemyHitMetal;
  base::BaseAudioElement enemyReflect;
  base::BaseAudioElement enemyLaserCharged;
  base::BaseAudioElement shipCharge;
  base::BaseAudioElement shipDestroy;
  base::BaseAudioElement shipHeal;
  base::BaseAudioElement shipHit;
  base::BaseAudioElement shipLoseCoins;
  base::BaseAudioElement shipGainCoins;
  base::BaseAudioElement shipShield;
  base::BaseAudioElement shipShieldAbsorb;
  base::BaseAudioElement shipShieldReflect;
  base::BaseAudioElement shipExtraShieldHit;
  base::BaseAudioElement shipExtraShieldRecharged;
  base::BaseAudioElement shipCircleMove;
  base::BaseAudioElement shipDodgeMove;
  base::BaseAudioElement shipNotEnoughShield;
  base::BaseAudioElement shipNotEnoughAmmo;
  base::BaseAudioElement stageSwitch;
  base::BaseAudioElement victory;
  base::BaseAudioElement gameOver;
  base::BaseAudioElement buttonPress;
  base::BaseAudioElement selectRune;
  base::BaseAudioElement shopBuy;
  base::BaseAudioElement notEnoughCoins;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
