#include "game/enemies/EnemiesLogic.h"

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/ObjectLoader.h"
#include "game/config/ConfigEnemies.h"
#include "game/config/ConfigLoader.h"
#include "game/config/EnemyKinds.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/MainEnemy.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/side/circle/CircleCoin.h"
#include "game/side/circle/CircleEnemy.h"
#include "game/side/circle/CircleStage.h"
#include "game/side/dodge/DodgeCoin.h"
#include "game/side/dodge/DodgeEnemy.h"
#include "game/side/mirror/MirrorCoin.h"
#include "game/side/mirror/MirrorEnemy.h"

namespace game {

namespace {

constexpr float kPreloadDelay = 5.0f;

// Last in, first out; null when the stack is empty.
template <class T>
T* Pop(std::vector<T*>& stack) {
  if (stack.empty()) return nullptr;
  T* top = stack.back();
  stack.pop_back();
  return top;
}

template <class T>
void Push(std::vector<T*>& stack, T* object) {
  if (!object) return;
  object->gameObject()->SetActive(false);
  stack.push_back(object);
}

// A live piece of the template (by index) stays live on the copy, a dead one stays off.
bool TemplatePieceActive(const EnemyBase& t, size_t i) {
  return i < t.pieces.size() && t.pieces[i] && t.pieces[i]->gameObject()->activeSelf();
}

void CopyPiecePattern(const EnemyBase& t, EnemyBase& e) {
  for (size_t i = 0; i < e.pieces.size(); ++i)
    if (e.pieces[i]) e.pieces[i]->gameObject()->SetActive(TemplatePieceActive(t, i));
}

// Obstacles that are only whole: whatever the template shows, they come back complete.
bool AlwaysAllPieces(EnemyType type) {
  const EnemyKind* kind = FindEnemyKind(type);
  return kind && kind->alwaysWhole;
}

void SetMarkerX(engine::GameObject* marker, const engine::GameObject* templateMarker) {
  marker->transform().SetLocalPosition({templateMarker->transform().localPosition().x, 0.0f, 0.0f});
}

std::string ConfigFile(const LevelHub* hub) {
  std::string path = hub ? ConfigLoader::PathOf(hub->configEnemies.name()) : std::string();
  return path.empty() ? std::string("enemy configuration") : path;
}

// The configured template's component of class T. A stage asking for one that is missing or
// of another class has broken data: the error names the file and the field.
template <class T>
T* TemplateOf(const LevelHub* hub, engine::GameObject* ConfigEnemies::*field, const char* fieldName,
              const char* className) {
  engine::GameObject* t = (*hub->configEnemies).*field;
  T* source = t ? t->GetComponent<T>() : nullptr;
  if (!source)
    throw engine::DataError(ConfigFile(hub), std::string("/") + fieldName,
                            std::string("expected a template with a ") + className);
  return source;
}

// A coin of class T from its stack, or a new copy of the configured template under parent.
template <class T>
T* GetCoin(std::vector<T*>& stack, engine::GameObject* ConfigEnemies::*field, const char* fieldName,
           const char* className, engine::Transform* parent) {
  T* coin = Pop(stack);
  if (!coin)
    coin = engine::Instantiate(TemplateOf<T>(LevelHub::Instance(), field, fieldName, className),
                               parent);
  coin->gameObject()->SetActive(true);
  return coin;
}

}  // namespace

void EnemiesLogic::Init() {
  circleEnemies.clear();
  circleCoins.clear();
  dodgeEnemies.clear();
  dodgeCoins.clear();
  mirrorEnemies.clear();
  mirrorCoins.clear();
  mainEnemies.clear();
  StartRoutine(PreloadCircleEnemies());
}

MainEnemy* EnemiesLogic::GetMainEnemy(MainEnemy* t, engine::Transform* parent) {
  if (!t) return nullptr;
  const engine::GameObject* key = t->gameObject();
  MainEnemy* e = nullptr;
  if (auto it = mainEnemies.find(key); it != mainEnemies.end()) e = Pop(it->second);
  if (!e) e = engine::Instantiate(t, parent);
  if (AlwaysAllPieces(e->type)) {
    for (EnemyPiece* piece : e->pieces)
      if (piece) piece->gameObject()->SetActive(true);
  } else {
    CopyPiecePattern(*t, *e);
  }
  e->sourceTemplate = t->gameObject();
  e->gameObject()->SetActive(true);
  return e;
}

void EnemiesLogic::PoolMainEnemy(MainEnemy* e) {
  if (!e) return;
  Push(mainEnemies[e->sourceTemplate], e);
}

CircleEnemy* EnemiesLogic::GetCircleEnemy(CircleEnemy* t, engine::Transform* parent) {
  if (!t) return nullptr;
  CircleEnemy* e = Pop(circleEnemies);
  if (!e) e = engine::Instantiate(t, parent);
  // One stack serves every ring template: the look of each piece comes from the template.
  for (size_t i = 0; i < t->pieces.size() && i < e->pieces.size(); ++i) {
    EnemyPiece* piece = e->pieces[i];
    const EnemyPiece* source = t->pieces[i];
    if (!piece || !source) continue;
    piece->gameObject()->SetActive(source->gameObject()->activeSelf());
    piece->healthySprite = source->healthySprite;
  }
  e->divisions = t->divisions;
  e->gameObject()->SetActive(true);
  return e;
}

void EnemiesLogic::PoolCircleEnemy(CircleEnemy* e) { Push(circleEnemies, e); }

DodgeEnemy* EnemiesLogic::GetDodgeEnemy(DodgeEnemy* t, engine::Transform* parent) {
  if (!t) return nullptr;
  DodgeEnemy* e = Pop(dodgeEnemies);
  if (!e) e = engine::Instantiate(t, parent);
  for (size_t i = 0; i < t->pieces.size() && i < e->pieces.size(); ++i)
    if (e->pieces[i]) e->pieces[i]->gameObject()->SetActive(TemplatePieceActive(*t, i));
  e->activeCoinPositions.clear();
  for (size_t i = 0; i < t->coinPositions.size() && i < e->coinPositions.size(); ++i) {
    engine::GameObject* marker = e->coinPositions[i];
    const engine::GameObject* source = t->coinPositions[i];
    if (!marker || !source) continue;
    if (source->activeSelf()) {
      marker->SetActive(true);
      SetMarkerX(marker, source);
      e->activeCoinPositions.push_back(marker);
    } else {
      marker->SetActive(false);
    }
  }
  e->gameObject()->SetActive(true);
  return e;
}

void EnemiesLogic::PoolDodgeEnemy(DodgeEnemy* e) { Push(dodgeEnemies, e); }

MirrorEnemy* EnemiesLogic::GetMirrorEnemy(MirrorEnemy* t, engine::Transform* parent) {
  if (!t) return nullptr;
  MirrorEnemy* e = Pop(mirrorEnemies);
  if (!e) e = engine::Instantiate(t, parent);
  for (size_t i = 0; i < t->pieces.size() && i < e->pieces.size(); ++i)
    if (e->pieces[i]) e->pieces[i]->gameObject()->SetActive(TemplatePieceActive(*t, i));
  // Every marker is a coin spot here: only the places come from the template.
  for (size_t i = 0; i < t->coinPositions.size() && i < e->coinPositions.size(); ++i)
    if (e->coinPositions[i] && t->coinPositions[i])
      SetMarkerX(e->coinPositions[i], t->coinPositions[i]);
  e->gameObject()->SetActive(true);
  return e;
}

void EnemiesLogic::PoolMirrorEnemy(MirrorEnemy* e) { Push(mirrorEnemies, e); }

CircleCoin* EnemiesLogic::GetCircleCoin(engine::Transform* parent) {
  return GetCoin(circleCoins, &ConfigEnemies::circleCoinTemplate, "circleCoinTemplate",
                 "CircleCoin", parent);
}

MirrorCoin* EnemiesLogic::GetMirrorCoin(engine::Transform* parent) {
  return GetCoin(mirrorCoins, &ConfigEnemies::mirrorCoinTemplate, "mirrorCoinTemplate",
                 "MirrorCoin", parent);
}

DodgeCoin* EnemiesLogic::GetDodgeCoin(engine::Transform* parent) {
  return GetCoin(dodgeCoins, &ConfigEnemies::dodgeCoinTemplate, "dodgeCoinTemplate", "DodgeCoin",
                 parent);
}

void EnemiesLogic::PoolCircleCoin(CircleCoin* c) { Push(circleCoins, c); }
void EnemiesLogic::PoolMirrorCoin(MirrorCoin* c) { Push(mirrorCoins, c); }
void EnemiesLogic::PoolDodgeCoin(DodgeCoin* c) { Push(dodgeCoins, c); }

engine::Routine EnemiesLogic::PreloadCircleEnemies() {
  // Unscaled: the circle pool fills the same way whether or not the game is paused. The clock
  // is the game's own, stepped frame by frame on every program, so the pool fills at the same
  // frames in a replay.
  co_await engine::WaitReal(kPreloadDelay);
  LevelHub* hub = LevelHub::Instance();
  // Nothing to fill while no circle obstacle is configured; a template of another class is
  // broken data.
  if (!hub->configEnemies->circleEnemyTemplate) co_return;
  CircleEnemy* circleTemplate = TemplateOf<CircleEnemy>(hub, &ConfigEnemies::circleEnemyTemplate,
                                                        "circleEnemyTemplate", "CircleEnemy");
  CircleStage* stage = hub->CircleStage();
  engine::Transform* parent = stage ? stage->transform() : nullptr;
  const int count = hub->configEnemies->circleEnemyPreload;
  std::vector<CircleEnemy*> kept;
  kept.reserve(static_cast<size_t>(count));
  // One creation a frame spreads the work over as many frames, whatever a frame lasts.
  for (int i = 0; i < count; ++i) {
    CircleEnemy* e = GetCircleEnemy(circleTemplate, parent);
    e->gameObject()->SetActive(false);
    kept.push_back(e);
    co_await engine::NextFrame();
  }
  for (CircleEnemy* e : kept) {
    e->PoolEnemy();
    co_await engine::NextFrame();
  }
}

}  // namespace game
