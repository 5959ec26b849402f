/*
 * Keeps two ships at mirrored positions and feeds falling rows with occasional coins to the stage.
 * InitStage resets the gap, held input changes it through MoveApart, and UpdateShipDistance then
 * limits it and writes both ships' x, so every change of distance here ends in that call.
 * SpawnEnemy builds a row from a template, hands it to the caller and may drop a coin into one of
 * its gaps.
 */
#include "game/side/mirror/MirrorStage.h"

#include <algorithm>

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/side/mirror/MirrorCoin.h"
#include "game/side/mirror/MirrorEnemy.h"
#include "game/side/mirror/MirrorShip.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

void MirrorStage::Fields(engine::FieldVisitor& v) {
  StageBase::Fields(v);
  v("mirrorShip", mirrorShip);
  v("part1", part1);
  v("part2", part2);
  v("distance", distance);
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
}

void MirrorStage::InitStage() {
  StageBase::InitStage();
  LevelHub* hub = LevelHub::Instance();
  const MirrorParams& params = hub->configLevel->mirrorParams;

  // Every visit starts with the pair together, whatever the last one ended with.
  minDistance = 0.2f;
  // The limits are set anew at each start, so values that Fields gave them do not last past this
  // call.
  maxDistance = params.maxDistance;
  distance = minDistance;
  UpdateShipDistance();

  // The base brings in the stage's ship, part1; the second one comes in with it.
  if (part2->piece) {
    part2->piece->SetActive(false);
    Extensions::TransitionIn(part2->piece, false, true);
  }
  if (part2->trailParticles1) part2->trailParticles1->Play();
}

void MirrorStage::EndStage() {
  StageBase::EndStage();
  Extensions::TransitionOut(part2->piece, false);
}

// The path and the loop flag are ignored: a row enters at the top, whatever path its group names.
void MirrorStage::SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* /*path*/, bool /*infiniteLoop*/,
                             int value, std::vector<EnemyBase*>& spawned) {
  LevelHub* hub = LevelHub::Instance();
  auto* source = enemyBase ? enemyBase->GetComponent<MirrorEnemy>() : nullptr;
  // A null template and one without a MirrorEnemy end in the same error.
  if (!source)
    throw engine::DataError("data/patterns/" + enemyPatterns.name() + ".json", "/enemies",
                            "expected templates with a MirrorEnemy on the mirror stage");
  MirrorEnemy* obstacle = hub->enemiesLogic->GetMirrorEnemy(source, transform());
  obstacle->mirrorStage = this;
  obstacle->parentStage = this;
  obstacle->EnterAtTop(value);
  // Handed over before the coin test, so the early return below still reports the row. The coin
  // goes to stageData->activeCoins instead.
  spawned.push_back(obstacle);

  if (!FallingRow::CoinDue(stageData->spawnedEnemies,
                           hub->configLevel->mirrorParams.spawnCoinFrequency) ||
      obstacle->coinPositions.empty())
    return;
  // Drawn from the gameplay stream, and only when a coin is due. The pick indexes coinPositions,
  // so with three gaps it must be 0, 1 or 2; the test above keeps an empty list away from here.
  const int pick =
      engine::Random::Gameplay().Range(0, static_cast<int>(obstacle->coinPositions.size()));
  MirrorCoin* coin = hub->enemiesLogic->GetMirrorCoin(transform());
  FallingRow::PlaceCoin(*coin, *obstacle->coinPositions[static_cast<size_t>(pick)]);
  stageData->activeCoins.push_back(coin);
}

// The first ship leans the other way, so the pair opens and closes like a reflection.
float MirrorStage::BankDirection(const ShipBase& ship) const {
  // ShipBase multiplies its bank by this: holding right turns part1 towards +20 degrees and part2
  // towards -20.
  return &ship == part1 ? -1.0f : 1.0f;
}

bool TutorialData::*MirrorStage::TutorialFlag() const {
  return &TutorialData::stageMirrorCompleted;
}

void MirrorStage::PlayMoveSound() {
  // Before the stage has started a press still reaches the base, but silently.
  if (stageStarted())
    base::SoundManager::Instance()->PlaySound(&LevelHub::Instance()->configAudio->shipCircleMove);
}

void MirrorStage::PressLeft() {
  StageBase::PressLeft();
  PlayMoveSound();
}

void MirrorStage::PressRight() {
  StageBase::PressRight();
  PlayMoveSound();
}

void MirrorStage::MoveApart(float direction) {
  const MatchData* match = LevelHub::Instance()->MatchData();
  // At speed factor 1, expandSpeed 2 and a frame of 0.02 s the distance changes by 0.04. It may
  // pass a limit here; the call below brings it back.
  distance += direction * engine::Time::deltaTime() * match->match_speedFactor *
              LevelHub::Instance()->configLevel->mirrorParams.expandSpeed;
  UpdateShipDistance();
}

void MirrorStage::HoldLeft() { MoveApart(-1.0f); }
void MirrorStage::HoldRight() { MoveApart(1.0f); }

void MirrorStage::UpdateShipDistance() {
  // std::clamp needs an upper bound no lower than the lower one. With maxDistance 0 and
  // minDistance 0.2 the inner max makes both bounds 0.2.
  distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
  const float centre = LevelHub::Instance()->configUI->screenWidth * 0.5f;
  // A screen 6 wide and a distance of 1 put the ships at x 2 and 4; y and z stay as they were.
  for (auto [ship, x] :
       {std::pair{part1, centre - distance}, std::pair{part2, centre + distance}}) {
    glm::vec3 p = ship->transform()->position();
    p.x = x;
    ship->transform()->SetPosition(p);
  }
}

}  // namespace game
