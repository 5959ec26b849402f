#include "game/side/mirror/MirrorEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/Rounding.h"
#include "game/side/mirror/MirrorStage.h"
#include "game/stages/ShipBase.h"

namespace game {

void MirrorEnemy::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("coinPositions", coinPositions);
}

void MirrorEnemy::ResetEnemy() {
  EnemyBase::ResetEnemy();
  piecesSpeed.clear();
}

float MirrorEnemy::GetDifficultyFactor() {
  if (pieces.empty()) return 0.0f;
  int active = 0;
  for (const EnemyPiece* piece : pieces)
    if (piece && piece->gameObject()->activeSelf()) ++active;
  return static_cast<float>(active) / static_cast<float>(pieces.size());
}

void MirrorEnemy::PoolEnemy() { LevelHub::Instance()->enemiesLogic->PoolMirrorEnemy(this); }

void MirrorEnemy::SetPiecesOffset(int value) {
  const float rowY = transform()->position().y;
  const float shipY = mirrorStage->ship->transform()->position().y;
  // Seconds until the row reaches the ship.
  const float fallTime = (rowY - shipY) / enemyData.speed;
  engine::RandomStream& random = engine::Random::Gameplay();
  piecesSpeed.clear();
  for (EnemyPiece* piece : pieces) {
    const float r1 = random.value();
    const float r2 = random.value();
    const int k = Rounding::HalfEvenInt(2.0 * r1 + 3.0 * r2 * value / 50.0);
    engine::Transform& t = piece->gameObject()->transform();
    glm::vec3 p = t.localPosition();
    p.y = static_cast<float>(k);
    t.SetLocalPosition(p);
    piecesSpeed.push_back(static_cast<float>(k) / fallTime);
  }
}

void MirrorEnemy::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  LevelHub* hub = LevelHub::Instance();
  const ConfigUI& ui = *hub->configUI;
  glm::vec3 p = transform()->position();
  if (p.y < ui.screenOutsideMinY - ui.screenMargin) {
    Kill();
    return;
  }
  const float step = engine::Time::fixedDeltaTime() * hub->SpeedFactor();
  p.y -= step * enemyData.speed;
  transform()->SetPosition(p);
  for (size_t i = 0; i < pieces.size() && i < piecesSpeed.size(); ++i) {
    if (!pieces[i] || !pieces[i]->gameObject()->activeSelf()) continue;
    engine::Transform& t = pieces[i]->gameObject()->transform();
    glm::vec3 local = t.localPosition();
    local.y -= piecesSpeed[i] * step;
    t.SetLocalPosition(local);
  }
}

}  // namespace game
