/*
 * Carries an enemy from reset through hits to its return to the pool. Health lives in the pieces:
 * a hit lowers one piece, and the enemy is eliminated once no piece is alive. Kill and the
 * fade-out both end in PoolEnemy, the fade-out through a delayed call that ResetEnemy and Kill
 * cancel by its name, so the name must stay the same in all three places.
 */
#include "game/enemies/EnemyBase.h"

#include <algorithm>
#include <limits>

#include "base/effects/BaseTransition2D.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/stages/EnemyPath.h"
#include "game/stages/StageBase.h"

namespace game {

namespace {

constexpr float kPieceFadeTime = 0.25f;

}  // namespace

EnemyBase::EnemyBase() = default;
EnemyBase::~EnemyBase() = default;

void EnemyBase::Fields(engine::FieldVisitor& v) {
  // "type" names the component in scene data, so the enemy's kind goes by another name.
  v("enemyType", type);
  // An unknown kind would get no balance record: no speed, no health, a division by zero.
  v.Range("enemyType", static_cast<int>(type), 0, kEnemyTypeCount - 1);
  v("color1", color1);
  v("color2", color2);
  v("pieces", pieces);
}

void EnemyBase::ResetEnemy() {
  StopAllRoutines();
  // A fade-out's pending return belongs to the enemy's last time on the field.
  CancelInvoke("PoolEnemy");
  // A kind without a record keeps the enemyData it already had, and the pieces are filled from
  // that health.
  if (std::optional<EnemyData> data = LevelHub::Instance()->configLevel->GetEnemyData(type))
    enemyData = *data;
  SetPiecesHealth(enemyData.health);
}

void EnemyBase::SetPiecesHealth(int h) {
  for (EnemyPiece* piece : pieces) {
    if (!piece) continue;
    piece->health = h;
    piece->maxHealth = h;
    piece->UpdateSprite();
  }
}

bool EnemyBase::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  // A piece already at zero does not consume the hit, so two hits in one frame cannot destroy it
  // twice.
  if (!contact || contact->health <= 0) return false;
  contact->health -= damage;
  contact->UpdateSprite();
  // With 3 health, a hit of 2 leaves 1 and shows the hit effect; a second one gives -1 and
  // switches the piece off.
  if (contact->health <= 0) {
    contact->ShowDestroyEffect();
    contact->gameObject()->SetActive(false);
    if (!IsStillAlive()) Eliminate(source);
  } else {
    contact->ShowHitEffect();
  }
  return true;
}

bool EnemyBase::IsStillAlive() {
  return std::any_of(pieces.begin(), pieces.end(),
                     [](const EnemyPiece* p) { return p && p->IsAlive(); });
}

void EnemyBase::Eliminate(engine::GameObject* /*source*/) { Kill(); }

void EnemyBase::Kill() {
  StopAllRoutines();
  StageBase* stage = LevelHub::Instance()->CurrentStage();
  if (!stage) return;
  if (enemyData.isProp)
    stage->RemoveProp(this);
  else
    stage->RemoveEnemy(this);
  // A prop destroyed while it fades out is pooled now, and only now: the fade's pending return
  // would push it a second time.
  CancelInvoke("PoolEnemy");
  PoolEnemy();
}

void EnemyBase::SetPath(const EnemyPath* enemyPath, bool infiniteLoops) {
  if (!enemyPath || enemyPath->points.empty()) {
    path.reset();
    return;
  }
  LevelHub* hub = LevelHub::Instance();
  int loops = 1;
  if (enemyPath->pathType == EnemyPathType::LOOP_LARGE)
    loops = hub->configLevel->mainParams.enemyLoops_large;
  else if (enemyPath->pathType == EnemyPathType::LOOP_MEDIUM)
    loops = hub->configLevel->mainParams.enemyLoops_medium;
  // With enemyLoops_medium at 3, a PATIENT match gives a medium path 6 loops; path types other
  // than the two loops stay at 1 in either style.
  const MatchData* match = hub->MatchData();
  if (match && match->match_style == StyleType::PATIENT &&
      (enemyPath->pathType == EnemyPathType::LOOP_LARGE ||
       enemyPath->pathType == EnemyPathType::LOOP_MEDIUM))
    loops *= 2;

  if (!path) path = std::make_unique<EnemyPath>();
  // The copy takes the default type, not the source's; the loop count that the type decides is
  // written into the points below.
  path->pathType = EnemyPath{}.pathType;
  path->points.clear();
  path->points.reserve(enemyPath->points.size());
  for (const EnemyPathPoint& source : enemyPath->points) {
    EnemyPathPoint copy;
    copy.p = source.p;
    copy.l = source.l;
    // Points with a negative l keep the default n, even on an endless path.
    if (source.l >= 0) copy.n = infiniteLoops ? std::numeric_limits<int>::max() : loops;
    // A waiting point of an endless path holds the enemy there for good, in practice.
    copy.w = infiniteLoops && source.w > 0.0f ? 2147483648.0f : source.w;
    path->points.push_back(copy);
  }
}

void EnemyBase::TransitionPiecesIn() {
  for (EnemyPiece* piece : pieces)
    if (piece)
      base::BaseTransition2D::StartTransitionInCustom(
          piece->gameObject(), base::FlatTransitionType::fade, 0.0f, kPieceFadeTime);
  base::BaseTransition2D::StartTransitionInCustom(gameObject(), base::FlatTransitionType::fade,
                                                  0.0f, kPieceFadeTime);
}

void EnemyBase::TransitionPiecesOut() {
  float wait = 0.0f;
  for (EnemyPiece* piece : pieces) {
    // Pieces already shot off are inactive and must neither fade nor lengthen the wait.
    if (!piece || !piece->gameObject()->activeSelf()) continue;
    if (base::BaseTransition2D* t = base::BaseTransition2D::StartTransitionOutCustom(
            piece->gameObject(), base::FlatTransitionType::fade, 0.0f, kPieceFadeTime, false))
      wait = std::max(wait, t->transitionOutWait + t->transitionOutTime);
  }
  base::BaseTransition2D::StartTransitionOutCustom(gameObject(), base::FlatTransitionType::fade,
                                                   0.0f, kPieceFadeTime, false);
  // Only the pieces' fades count towards the wait, not the root's, so an enemy with no piece left
  // to fade is pooled at once.
  if (wait <= 0.0f)
    PoolEnemy();
  else
    Invoke("PoolEnemy", wait, [this] { PoolEnemy(); });
}

}  // namespace game
