/*
 * Runs the stage where the ship changes lanes under falling rows. A press changes only currentPos,
 * the target lane; FixedUpdate then glides the ship to that lane's centre, so input and movement
 * meet in that one field. SpawnEnemy fetches a row from the pool, enters it at the top and, when a
 * coin is due, places one on a marker of that row. Lane centres scale with the playfield's width
 * through LaneX.
 */
#include "game/side/dodge/DodgeStage.h"

#include <algorithm>
#include <cmath>

#include "base/audio/SoundManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/TutorialData.h"
#include "game/side/dodge/DodgeCoin.h"
#include "game/side/dodge/DodgeEnemy.h"
#include "game/side/dodge/DodgeShip.h"

namespace game {

namespace {

// The field the lanes were laid out on, and their first centre and spacing there.
constexpr float kDesignWidth = 7.2f;
constexpr float kDesignFirstLane = 1.04f;
// The five centres are 1.04, 2.32, 3.60, 4.88 and 6.16, with 3.60 half of the design width.
constexpr float kDesignLaneStep = 1.28f;

void PlayMove() {
  base::SoundManager::Instance()->PlaySound(&LevelHub::Instance()->configAudio->shipDodgeMove);
}

}  // namespace

void DodgeStage::Fields(engine::FieldVisitor& v) {
  StageBase::Fields(v);
  v("dodgeShip", dodgeShip);
  v("currentPos", currentPos);
  v("speed", speed);
}

float DodgeStage::LaneX(int lane, float screenWidth) {
  // On a field 9 wide, lane 2 lands at 9 * 3.6 / 7.2 = 4.5, again the middle.
  return screenWidth * (kDesignFirstLane + kDesignLaneStep * static_cast<float>(lane)) /
         kDesignWidth;
}

float DodgeStage::LaneX(int lane) const {
  return LaneX(lane, LevelHub::Instance()->configUI->screenWidth);
}

int DodgeStage::LaneAt(float x) const {
  int best = 0;
  // The strict comparison leaves a tie with the lower lane, and an x beyond the outer lanes gives
  // the nearest outer one.
  for (int lane = 1; lane < kLanes; ++lane)
    if (std::fabs(LaneX(lane) - x) < std::fabs(LaneX(best) - x)) best = lane;
  return best;
}

bool TutorialData::*DodgeStage::TutorialFlag() const { return &TutorialData::stageDodgeCompleted; }

void DodgeStage::InitStage() {
  StageBase::InitStage();
  currentPos = kStartLane;
  if (ship) {
    glm::vec3 p = ship->transform()->position();
    // Placed directly, without a glide, so each visit opens with the ship already on the start
    // lane; y and z are kept.
    p.x = LaneX(currentPos);
    ship->transform()->SetPosition(p);
  }
}

void DodgeStage::FixedUpdate() {
  if (LevelLogic::IsPaused() || !stageStarted() || !ship) return;
  const float target = LaneX(currentPos);
  glm::vec3 p = ship->transform()->position();
  // Exact comparison works because the last step of a glide assigns target itself.
  if (p.x == target) return;
  const float step = engine::Time::fixedDeltaTime() * LevelHub::Instance()->SpeedFactor() * speed;
  const float gap = target - p.x;
  // With speed 10, a step of 0.02 s and a speed factor of 1, the ship moves 0.2: a gap of 0.15
  // ends on the target, a gap of -1.28 moves it 0.2 left.
  p.x = std::fabs(gap) <= step ? target : p.x + (gap > 0.0f ? step : -step);
  ship->transform()->SetPosition(p);
}

void DodgeStage::SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* /*path*/, bool /*infiniteLoop*/,
                            int value, std::vector<EnemyBase*>& spawned) {
  DodgeEnemy* source = enemyBase ? enemyBase->gameObject()->GetComponent<DodgeEnemy>() : nullptr;
  // A template without a DodgeEnemy spawns nothing, and spawned stays as it was.
  if (!source) return;
  LevelHub* hub = LevelHub::Instance();
  DodgeEnemy* obstacle = hub->enemiesLogic->GetDodgeEnemy(source, transform());
  obstacle->dodgeStage = this;
  obstacle->parentStage = this;
  obstacle->EnterAtTop(value);
  spawned.push_back(obstacle);

  // The row is already out by now, so returning here only means that it brings no coin.
  if (!FallingRow::CoinDue(stageData->spawnedEnemies,
                           hub->configLevel->dodgeParams.spawnCoinFrequency) ||
      obstacle->activeCoinPositions.empty())
    return;
  // The upper bound is exclusive, so three markers give 0, 1 or 2. The draw is made only when a
  // coin will really be placed.
  const int pick =
      engine::Random::Gameplay().Range(0, static_cast<int>(obstacle->activeCoinPositions.size()));
  DodgeCoin* coin = hub->enemiesLogic->GetDodgeCoin(transform());
  FallingRow::PlaceCoin(*coin, *obstacle->activeCoinPositions[static_cast<size_t>(pick)]);
  stageData->activeCoins.push_back(coin);
}

void DodgeStage::PressLeft() {
  StageBase::PressLeft();
  // The target moves at once, even in mid-glide, so two quick presses cross two lanes. At the edge
  // a press changes nothing and makes no sound.
  if (!stageStarted() || currentPos <= 0) return;
  --currentPos;
  PlayMove();
}

void DodgeStage::PressRight() {
  StageBase::PressRight();
  if (!stageStarted() || currentPos >= kLanes - 1) return;
  ++currentPos;
  PlayMove();
}

}  // namespace game
