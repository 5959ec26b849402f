/*
 * Runs the stage where the playfield turns round a ship that stays put. Holds change stageAngle,
 * which Turn applies to the container and background, while FixedUpdate turns the barrel that sets
 * where the next ring leaves. SpawnEnemy gives each obstacle and coin an angle and a link back to
 * the stage; they then call PlaceOnCircle every step, so turning the container swings those
 * already in flight. The decorative rings run on their own cooldown and are reused from
 * circleExpandList.
 */
#include "game/side/circle/CircleStage.h"

#include <cmath>
#include <string>

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensions.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Time.h"
#include "engine/data/Catalog.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/ObjectLoader.h"
#include "engine/data/PrefabLibrary.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/TutorialData.h"
#include "game/side/FallingRow.h"
#include "game/side/circle/CircleCoin.h"
#include "game/side/circle/CircleEnemy.h"
#include "game/side/circle/CircleExpand.h"
#include "game/side/circle/CircleShip.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;
using TransformExtensions = base::BaseExtensions;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFirstRingDelay = 1.0f;     // after init, scaled
constexpr float kRingInterval = 2.0f;       // between two expanding rings, scaled
constexpr float kRingsAfterTheEnd = 10.0f;  // keeps new rings away while the stage winds down

// A template that is not what the stage spawns is broken data: name its file.
[[noreturn]] void BadTemplate(const engine::GameObject* t, const std::string& path,
                              const std::string& problem) {
  // An object with no name in the prefab library has no file to point to, so the message falls
  // back on the object's own name.
  const std::string& name = engine::Catalog::Current().prefabs().NameOf(t);
  const std::string file = name.empty() ? std::string("circle stage template ") + t->name
                                        : engine::DataPaths::Data("prefabs/" + name + ".json");
  throw engine::DataError(file, path, problem);
}

// Takes a member pointer, so the sound is looked up in the hub's audio config at the moment of
// playing.
void PlaySound(base::BaseAudioElement ConfigAudio::*sound) {
  base::SoundManager::Instance()->PlaySound(&((*LevelHub::Instance()->configAudio).*sound));
}

}  // namespace

void CircleStage::Fields(engine::FieldVisitor& v) {
  StageBase::Fields(v);
  v("container", container);
  v("circleShip", circleShip);
  v("star", star);
  v("circleExpandTemplate", circleExpandTemplate);
  v("rotateBackground", rotateBackground);
  v("stageAngle", stageAngle);
  v("barrelAngle", barrelAngle);
  v("spinLeft", spinLeft);
  v("spinSpeed", spinSpeed);
  v("circleSpawnCooldown", circleSpawnCooldown);
}

void CircleStage::InitStage() {
  StageBase::InitStage();
  circleSpawnCooldown = kFirstRingDelay;
  stageAngle = 0.0f;
  barrelAngle = 0.0f;
  // Brings both transforms back to the zeroed stageAngle; setting the field alone would leave them
  // at the last visit's turn.
  Turn(0.0f);
  star->SetActive(false);
  Extensions::TransitionIn(star, false, true);
}

void CircleStage::EndStage() {
  StageBase::EndStage();
  circleSpawnCooldown = kRingsAfterTheEnd;
  Extensions::TransitionOut(star, false);
  // They go on growing while they fade.
  for (CircleExpand* ring : circleExpandList)
    if (ring->gameObject()->activeSelf()) Extensions::TransitionOut(ring->gameObject(), false);
}

// Switches off at once the rings that EndStage only began to fade. They stay in circleExpandList,
// ready for StartExpandingRing to use again.
void CircleStage::CleanStage() {
  for (CircleExpand* ring : circleExpandList)
    if (ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
  StageBase::CleanStage();
}

void CircleStage::SwitchedPattern() {
  spinLeft = !spinLeft;
  const float r = engine::Random::value();
  // The speed lies between 75% and 100% of the setting: with a setting of 40, a draw of 0.5 gives
  // 0.875 * 40 = 35.
  spinSpeed =
      (0.75f + 0.25f * r) * LevelHub::Instance()->configLevel->circleParams.barrelRotateSpeed;
}

// Returns the template as a CircleEnemy or throws a DataError, so SpawnEnemy can use the result
// without checks.
CircleEnemy* CircleStage::RingTemplate(EnemyBase* enemyBase) const {
  auto* t = dynamic_cast<CircleEnemy*>(enemyBase);
  if (!t)
    BadTemplate(enemyBase->gameObject(), "/components",
                "expected a CircleEnemy for the circle stage");
  // Below 1 the spawn loop would make nothing, and the step of 360 / divisions would have no
  // meaning.
  if (t->divisions < 1)
    BadTemplate(
        t->gameObject(), "/components",
        "expected a CircleEnemy with divisions of at least 1, got " + std::to_string(t->divisions));
  return t;
}

void CircleStage::SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* /*path*/, bool /*infiniteLoop*/,
                             int value, std::vector<EnemyBase*>& spawned) {
  CircleEnemy* t = RingTemplate(enemyBase);
  LevelHub& hub = *LevelHub::Instance();
  EnemiesLogic& pools = *hub.enemiesLogic;
  const int divisions = t->divisions;
  // Eight divisions stand 45 degrees apart.
  const float step = 360.0f / static_cast<float>(divisions);
  // Decided once for the ring: every obstacle brings its coin, or none does.
  // The side stages' one rule for which spawn brings coins; a ring counts as one spawn.
  const bool coins = FallingRow::CoinDue(stageData->spawnedEnemies,
                                         hub.configLevel->circleParams.spawnCoinFrequency);
  for (int i = 0; i < divisions; ++i) {
    CircleEnemy* e = pools.GetCircleEnemy(t, transform());
    // UpdatePosition goes through circleStage, so the link has to be set before that call.
    e->circleStage = this;
    e->parentStage = this;
    e->SetScale(value);
    // The reset zeroes angle and distance, so it must come before the angle is given; the other
    // way round, the whole ring would leave along angle 0.
    e->ResetEnemy();
    e->angle = barrelAngle + step * static_cast<float>(i);
    // Copied at spawn, so a later pattern switch reverses the barrel but not the spin of obstacles
    // already out.
    e->rotateLeft = spinLeft;
    // A pooled obstacle would keep the spin of its last flight: every ring starts square, so
    // a run does not depend on which obstacles the pool hands out.
    TransformExtensions::SetLocalRotationZ(*e->transform(), 0.0f);
    e->UpdatePosition();
    spawned.push_back(e);
    if (!coins) continue;
    CircleCoin* coin = pools.GetCircleCoin(transform());
    coin->distance = 0.0f;
    // Half a step on puts the coin midway between two obstacles: with the barrel at 30 and eight
    // divisions, obstacles leave at 30 and 75 and the first coin at 52.5.
    coin->angle = barrelAngle + (static_cast<float>(i) + 0.5f) * step;
    coin->circleStage = this;
    coin->UpdatePosition();
    // Coins are listed in the stage's own record, while obstacles go back to the caller through
    // spawned.
    stageData->activeCoins.push_back(coin);
  }
}

// A press only adds the sound here; the turning is done by HoldLeft for as long as the button is
// held.
void CircleStage::PressLeft() {
  StageBase::PressLeft();
  if (stageStarted()) PlaySound(&ConfigAudio::shipCircleMove);
}

void CircleStage::PressRight() {
  StageBase::PressRight();
  if (stageStarted()) PlaySound(&ConfigAudio::shipCircleMove);
}

void CircleStage::HoldLeft() {
  const LevelHub& hub = *LevelHub::Instance();
  // Scaled by frame time, unlike the barrel, which moves in physics steps. The angle is a running
  // total and is not wrapped at 360.
  stageAngle +=
      engine::Time::deltaTime() * hub.SpeedFactor() * hub.configLevel->circleParams.rotateSpeed;
  Turn(stageAngle);
}

void CircleStage::HoldRight() {
  const LevelHub& hub = *LevelHub::Instance();
  stageAngle -=
      engine::Time::deltaTime() * hub.SpeedFactor() * hub.configLevel->circleParams.rotateSpeed;
  Turn(stageAngle);
}

// Sets an absolute angle on both objects, so the background cannot drift from the container.
void CircleStage::Turn(float degrees) {
  TransformExtensions::SetLocalRotationZ(container->transform(), degrees);
  TransformExtensions::SetLocalRotationZ(rotateBackground->transform(), degrees);
}

void CircleStage::FixedUpdate() {
  if (LevelLogic::IsPaused() || !stageStarted()) return;
  const float dt = engine::Time::fixedDeltaTime() * LevelHub::Instance()->SpeedFactor();
  barrelAngle += spinLeft ? dt * spinSpeed : -dt * spinSpeed;
  circleSpawnCooldown -= dt;
  if (circleSpawnCooldown > 0.0f) return;
  // The cooldown is set afresh, not added to, so any overshoot of the last step is dropped.
  circleSpawnCooldown = kRingInterval;
  StartExpandingRing();
}

// Takes the first inactive ring in the list and makes a new one only when all are in use, so the
// list grows to the largest number ever on screen together.
void CircleStage::StartExpandingRing() {
  CircleExpand* ring = nullptr;
  for (CircleExpand* candidate : circleExpandList) {
    if (!candidate->gameObject()->activeSelf()) {
      ring = candidate;
      break;
    }
  }
  if (!ring) {
    // As a child of the container, the ring also turns with the holds.
    engine::GameObject* copy = engine::Instantiate(circleExpandTemplate, &container->transform());
    ring = copy->GetComponent<CircleExpand>();
    if (!ring) BadTemplate(circleExpandTemplate, "/components", "expected a CircleExpand");
    circleExpandList.push_back(ring);
  }
  // Init must come before the ring is shown: a reused one may still be at 1.2 and would start
  // leaving on its next step.
  ring->Init();
  const glm::vec3 centre = star->transform().position();
  TransformExtensions::SetPosXY(*ring->transform(), centre.x, centre.y);
  Extensions::TransitionIn(ring->gameObject(), false, true);
}

void CircleStage::PlaceOnCircle(engine::Transform& t, float angle, float distance) const {
  const glm::vec3 centre = container->transform().position();
  // The container's turn is added to the object's own angle: a turn of 30 and an angle of 60 make
  // 90 degrees, so a distance of 2 lands 2 units straight above the centre.
  const float theta = (container->transform().localEulerAngles().z + angle) * kDegreesToRadians;
  TransformExtensions::SetPosXY(t, centre.x + distance * std::cos(theta),
                                centre.y + distance * std::sin(theta));
}

bool TutorialData::*CircleStage::TutorialFlag() const {
  return &TutorialData::stageCircleCompleted;
}

}  // namespace game
