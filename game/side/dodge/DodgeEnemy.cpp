#include "game/side/dodge/DodgeEnemy.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/Rounding.h"
#include "game/side/dodge/DodgeStage.h"
#include "game/stages/ShipBase.h"

namespace game {

void DodgeEnemy::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("coinPositions", coinPositions);
}

void DodgeEnemy::ResetEnemy() {
  EnemyBase::ResetEnemy();
  piecesSpeed.clear();
}

float DodgeEnemy::GetDifficultyFactor() {
  if (pieces.empty()) return 0.0f;
  int active = 0;
  for (const EnemyPiece* piece : pieces)
    if (piece && piece->gameObject()->activeSelf()) ++active;
  return static_cast<float>(active) / static_cast<float>(pieces.size());
}

void DodgeEnemy::PoolEnemy() { LevelHub::Instance()->enemiesLogic->PoolDodgeEnemy(this); }

int DodgeEnemy::PieceOffset(float r1, float r2, int value) {
  return Rounding::HalfEvenInt(3.0 * r1 + 3.0 * r2 * value / 50.0);
}

void DodgeEnemy::SetPiecesOffset(int value) {
  const float fall = transform()->position().y - dodgeStage->ship->transform()->position().y;
  // Seconds the row takes to reach the ship at the normal pace; the speed factor scales the
  // row and its pieces alike, so they still meet there.
  const float time = fall / enemyData.speed;
  engine::RandomStream& random = engine::Random::Gameplay();
  piecesSpeed.clear();
  for (EnemyPiece* piece : pieces) {
    const float r1 = random.value();
    const float r2 = random.value();
    const int k = PieceOffset(r1, r2, value);
    if (piece) {
      glm::vec3 p = piece->transform()->localPosition();
      p.y = static_cast<float>(k);
      piece->transform()->SetLocalPosition(p);
    }
    piecesSpeed.push_back(static_cast<float>(k) / time);
  }
}

void DodgeEnemy::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  LevelHub* hub = LevelHub::Instance();
  const ConfigUI& ui = *hub->configUI;
  glm::vec3 p = transform()->position();
  if (p.y < ui.screenOutsideMinY - ui.screenMargin) {
    Kill();
    return;
  }
  const float dt = engine::Time::fixedDeltaTime() * hub->SpeedFactor();
  p.y -= dt * enemyData.speed;
  transform()->SetPosition(p);
  for (size_t i = 0; i < pieces.size() && i < piecesSpeed.size(); ++i) {
    EnemyPiece* piece = pieces[i];
    if (!piece || !piece->gameObject()->activeSelf()) continue;
    glm::vec3 local = piece->transform()->localPosition();
    local.y -= piecesSpeed[i] * dt;
    piece->transform()->SetLocalPosition(local);
  }
}

}  // namespace game
