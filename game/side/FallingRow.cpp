/*
 * Drops a row at constant speed while its pieces slide down inside it at their own rates.
 * EnterAtTop places and resets the row, then SetPiecesOffset draws the lifts and derives the
 * speeds that FixedUpdate applies until the row is below the screen. piecesSpeed runs parallel to
 * pieces, index by index.
 */
#include "game/side/FallingRow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/stages/ShipBase.h"
#include "game/stages/StageBase.h"

namespace game {

void FallingRow::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("coinPositions", coinPositions);
}

void FallingRow::ResetEnemy() {
  EnemyBase::ResetEnemy();
  piecesSpeed.clear();
}

// Null pieces still count in the total: three active out of four slots give 0.75.
float FallingRow::GetDifficultyFactor() {
  if (pieces.empty()) return 0.0f;
  int active = 0;
  for (const EnemyPiece* piece : pieces)
    if (piece && piece->gameObject()->activeSelf()) ++active;
  return static_cast<float>(active) / static_cast<float>(pieces.size());
}

void FallingRow::EnterAtTop(int value) {
  const ConfigUI& ui = *LevelHub::Instance()->configUI;
  const float z = transform()->position().z;
  transform()->SetPosition({ui.screenWidth * 0.5f, ui.screenOutsideMaxY + ui.screenMargin, z});
  // The reset clears piecesSpeed, so it must come before the offsets, which in turn measure the
  // fall from the position just set.
  ResetEnemy();
  SetPiecesOffset(value);
}

void FallingRow::SetPiecesOffset(int value) {
  const float fall = transform()->position().y - parentStage->ship->transform()->position().y;
  // Seconds the row takes to reach the ship at the normal pace; the speed factor scales the
  // row and its pieces alike, so they still meet there.
  const float time = fall / enemyData.speed;
  engine::RandomStream& random = engine::Random::Gameplay();
  piecesSpeed.clear();
  for (EnemyPiece* piece : pieces) {
    // Both draws happen even for a null piece, so a gap does not shift the random sequence for
    // later pieces.
    const float r1 = random.value();
    const float r2 = random.value();
    const int k = PieceLift(r1, r2, value);
    if (piece) {
      glm::vec3 p = piece->transform()->localPosition();
      p.y = static_cast<float>(k);
      piece->transform()->SetLocalPosition(p);
    }
    // With a fall of 12 and a row speed of 3, time is 4 seconds; a lift of 2 then slides at 0.5
    // and reaches 0 on arrival.
    piecesSpeed.push_back(static_cast<float>(k) / time);
  }
}

void FallingRow::FixedUpdate() {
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
  // After a reset piecesSpeed is empty, so the second bound leaves the pieces still until offsets
  // are set.
  for (size_t i = 0; i < pieces.size() && i < piecesSpeed.size(); ++i) {
    EnemyPiece* piece = pieces[i];
    if (!piece || !piece->gameObject()->activeSelf()) continue;
    glm::vec3 local = piece->transform()->localPosition();
    local.y -= piecesSpeed[i] * dt;
    piece->transform()->SetLocalPosition(local);
  }
}

bool FallingRow::CoinDue(int spawned, int frequency) {
  // Zero is handled apart because a modulo by zero is undefined; a frequency of 3 picks rows 0, 3
  // and 6.
  if (frequency == 0) return spawned == 0;
  return spawned % frequency == 0;
}

void FallingRow::PlaceCoin(CoinBase& coin, const engine::GameObject& marker) {
  const glm::vec3 spot = marker.transform().position();
  const float jitter = 2.0f * engine::Random::Gameplay().value() - 1.0f;
  coin.transform()->SetPosition({spot.x, spot.y + jitter, spot.z});
}

}  // namespace game
