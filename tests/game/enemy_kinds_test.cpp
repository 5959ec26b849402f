// The shooting enemies of the main stage: how each kind fires, charges, skips and shields.

#include <cmath>
#include <numbers>

#include "KindFixture.h"
#include "engine/core/Time.h"

namespace gametest {
namespace {

using game::EnemyType;
using game::MainBulletType;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr glm::vec2 kShip{5.4f, 2.4f};

class EnemyKinds : public KindFixture {
 protected:
  game::EnemyData& Record(EnemyType type) { return config->mainParams.Record(type); }
  void MoveShip(glm::vec2 to) { stage->ship->transform()->SetPosition({to, 0.0f}); }
};

// Over one cooldown each kind fires its own bullet at the ship, or nothing at all.
TEST_F(EnemyKinds, KindsFireTheirOwnBulletsOnTheCooldown) {
  struct Case {
    EnemyType type;
    int shots;
    MainBulletType bullet;
  };
  const Case cases[] = {
      {EnemyType::MAIN_LIGHT, 1, MainBulletType::ENEMY_BULLET_SMALL},
      {EnemyType::MAIN_TELEPORTER, 1, MainBulletType::TELEPORTER},
      {EnemyType::MAIN_SCOUT, 0, MainBulletType::ENEMY_BULLET},
  };
  float x = 2.0f;
  for (const Case& c : cases) {
    Record(c.type).shotCooldown = 0.5f;
    Record(c.type).bulletType = MainBulletType::ENEMY_BULLET;  // the kind forces its own
    game::MainEnemy* enemy = MakeKind(c.type, {x, 12.0f});
    x += 3.0f;
    StepSeconds(0.6);
    std::vector<game::MainBullet*> shots = FiredBy(enemy->gameObject());
    ASSERT_EQ(static_cast<int>(shots.size()), c.shots) << static_cast<int>(c.type);
    for (game::MainBullet* b : shots) {
      EXPECT_EQ(b->type, c.bullet);
      EXPECT_VEC2_NEAR(b->direction, glm::normalize(kShip - Pos(enemy->barrel)), 1e-4f);
    }
  }
}

TEST_F(EnemyKinds, HeavyAimsItsSecondShotAnew) {
  game::MainEnemy* heavy = MakeKind(EnemyType::MAIN_HEAVY, {5.4f, 12.0f});
  heavy->Shoot();
  ASSERT_EQ(FiredBy(heavy->gameObject()).size(), 1u);
  EXPECT_VEC2_NEAR(FiredBy(heavy->gameObject())[0]->direction, glm::vec2(0.0f, -1.0f), 1e-4f);

  const glm::vec2 moved{9.4f, 2.4f};
  MoveShip(moved);
  StepSeconds(0.25);
  EXPECT_EQ(FiredBy(heavy->gameObject()).size(), 1u) << "the second shot comes 0.3 s later";
  StepSeconds(0.1);
  std::vector<game::MainBullet*> shots = FiredBy(heavy->gameObject());
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_VEC2_NEAR(shots[1]->direction, glm::normalize(moved - Pos(heavy->barrel)), 1e-3f);
}

TEST_F(EnemyKinds, HeavyDestroyedBetweenItsShotsFiresOnlyTheFirst) {
  game::MainEnemy* heavy = MakeKind(EnemyType::MAIN_HEAVY, {5.4f, 12.0f});
  heavy->Shoot();
  game::MainBullet* hit = Fire(MainBulletType::SHIP1, {1.0f, 1.0f}, {0.0f, 1.0f});
  EXPECT_TRUE(heavy->TakeDamage(kHealth, heavy->pieces[0], hit->gameObject()));
  EXPECT_EQ(match->match_enemiesKilled, 1);
  StepSeconds(0.6);
  EXPECT_EQ(FiredBy(heavy->gameObject()).size(), 1u);
}

// Static and catapult lose the shots that fall due on the move; the spinner fires anyway.
TEST_F(EnemyKinds, StandingStillDecidesWhoFiresOnTheMove) {
  struct Case {
    EnemyType type;
    bool firesWhileMoving;
  };
  const Case cases[] = {{EnemyType::MAIN_STATIC, false},
                        {EnemyType::MAIN_CATAPULT, false},
                        {EnemyType::MAIN_SPINNER, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Record(c.type).shotCooldown = 0.3f;
    // 5 units at 2 units per second, then a long wait at the end.
    const game::EnemyPath path = WorldPath({{5.4f, 17.0f, 0.0f}, {5.4f, 12.0f, 100.0f}});
    game::MainEnemy* enemy = MakeKind(c.type, {0.0f, 0.0f}, 1, &path);
    StepSeconds(2.2);
    ASSERT_TRUE(enemy->moving);
    EXPECT_EQ(!FiredBy(enemy->gameObject()).empty(), c.firesWhileMoving);
    StepSeconds(0.8);
    ASSERT_FALSE(enemy->moving);
    EXPECT_FALSE(FiredBy(enemy->gameObject()).empty()) << "waiting at a point, it fires";
    enemy->gameObject()->SetActive(false);
    bullets->PoolActiveBullets();
  }
}

// Straight below the barrel the aim is (0, -1), at -pi/2; the velocity shows each direction
// as fired, unit length or not.
TEST_F(EnemyKinds, SpreadAndSideShotsLeaveAtTheirAngles) {
  const float a = -kPi / 2.0f;
  struct Case {
    EnemyType type;
    std::vector<glm::vec2> directions;
  };
  const Case cases[] = {
      {EnemyType::MAIN_CATAPULT,
       {{0.0f, -1.0f}, AngleDir(a + kPi / 6.0f), AngleDir(a - kPi / 6.0f)}},
      {EnemyType::MAIN_SPINNER,
       {{0.0f, -1.0f},
        {std::cos(a + kPi / 4.0f), std::sin(a + kPi / 8.0f)},
        {std::cos(a - kPi / 4.0f), std::sin(a - kPi / 8.0f)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    game::MainEnemy* enemy = MakeKind(c.type, {5.4f, 12.5f});
    enemy->Shoot();
    std::vector<game::MainBullet*> shots = FiredBy(enemy->gameObject());
    ASSERT_EQ(shots.size(), c.directions.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i]->type, MainBulletType::ENEMY_BULLET);
      EXPECT_VEC2_NEAR(Pos(shots[i]->gameObject()), Pos(enemy->barrel), 1e-4f);
      EXPECT_VEC2_NEAR(shots[i]->rigidBody->velocity, c.directions[i] * kBulletSpeed, 1e-3f);
    }
    enemy->gameObject()->SetActive(false);
    bullets->PoolActiveBullets();
  }
}

// The charge takes 1 s, the beam comes 0.5 s later, and moving off at either point cancels it.
TEST_F(EnemyKinds, ChargerFiresOnlyIfItStandsStillThroughTheCharge) {
  struct Case {
    float waitAtStart;
    bool fires;
  };
  const Case cases[] = {{0.5f, false}, {1.2f, false}, {3.0f, true}};
  float x = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waitAtStart);
    const game::EnemyPath path = WorldPath({{x, 12.0f, c.waitAtStart}, {x, 8.0f, 0.0f}});
    x += 3.0f;
    auto* charger = static_cast<game::MainEnemy_Charger*>(
        MakeKind(EnemyType::MAIN_CHARGER, {0.0f, 0.0f}, 1, &path));
    charger->chargingParticles =
        engine.scenes().activeScene().CreateGameObject("Charging", charger->gameObject(), true);
    charger->ResetEnemy();
    EXPECT_FALSE(charger->chargingParticles->activeSelf()) << "off after a reset";

    const int beamsBefore = Made(MainBulletType::CHARGER);
    charger->Shoot();
    EXPECT_TRUE(charger->chargingParticles->activeSelf());
    StepSeconds(1.1);
    EXPECT_FALSE(charger->chargingParticles->activeSelf());
    StepSeconds(0.6);
    EXPECT_EQ(Made(MainBulletType::CHARGER) - beamsBefore, c.fires ? 1 : 0);
    charger->gameObject()->SetActive(false);
  }
}

// warpCooldown 1 s, warpTime 0.5 s: the skip needs the counter past 1 s, more than 0.3 s of the
// segment behind and more than 0.3 s of it left after the jump.
TEST_F(EnemyKinds, TeleporterSkipsOnlyInsideLongSegments) {
  config->mainParams.enemy_teleporter_warpCooldown = 1;
  config->mainParams.enemy_teleporter_warpTime = 0.5f;
  struct Case {
    float counter, elapsed, total;
    bool skips;
  };
  const Case cases[] = {
      {1.5f, 0.5f, 3.0f, true},
      {0.9f, 0.5f, 3.0f, false},   // counter not yet due: it keeps growing
      {1.5f, 0.29f, 3.0f, false},  // the segment's first 0.3 s
      {1.5f, 1.25f, 2.0f, false},  // would land in the last 0.3 s
      {1.5f, 0.5f, 1.1f, false},   // warpTime + 0.6 s: too short anywhere
  };
  auto* teleporter =
      static_cast<game::MainEnemy_Teleporter*>(MakeKind(EnemyType::MAIN_TELEPORTER, {5.4f, 14.0f}));
  EXPECT_EQ(teleporter->warpCooldown, 0.0f);
  const float dt = engine::Time::fixedDeltaTime();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.counter << " " << c.elapsed << " " << c.total);
    teleporter->moving = true;
    teleporter->movingStart = {5.4f, 14.0f};
    teleporter->movingEnd = teleporter->movingNext = {5.4f, 8.0f};
    teleporter->movingTotalTime = c.total;
    teleporter->movingTime = c.elapsed;
    teleporter->warpCooldown = c.counter;
    teleporter->Move();
    EXPECT_NEAR(teleporter->movingTime, c.elapsed + dt + (c.skips ? 0.5f : 0.0f), 1e-4f);
    EXPECT_NEAR(teleporter->warpCooldown, c.skips ? 0.0f : c.counter + dt, 1e-4f);
    const float t = teleporter->movingTime / c.total;
    EXPECT_NEAR(Pos(teleporter->gameObject()).y, 14.0f - 6.0f * std::min(t, 1.0f), 1e-3f);
  }
}

class ReflectorKind : public EnemyKinds {
 protected:
  // Shield down for 2 s, up for 1 s; the shield is the right-hand one of two pieces.
  game::MainEnemy_Reflector* MakeReflector() {
    config->mainParams.enemy_reflector_shieldCooldown = 2;
    config->mainParams.enemy_reflector_shieldDuration = 1;
    auto* reflector = static_cast<game::MainEnemy_Reflector*>(
        MakeKind(EnemyType::MAIN_REFLECTOR, {5.4f, 12.0f}, 2));
    reflector->shieldPiece = reflector->pieces[1];
    reflector->ResetEnemy();
    return reflector;
  }
  static bool Up(const game::MainEnemy_Reflector* r) {
    return r->shieldPiece->gameObject()->activeSelf();
  }
};

TEST_F(ReflectorKind, ShieldIsDownThenUpInTurn) {
  game::MainEnemy_Reflector* reflector = MakeReflector();
  EXPECT_FALSE(Up(reflector));
  double now = 0.0;
  const std::pair<double, bool> samples[] = {{1.8, false}, {2.2, true},  {2.9, true},
                                             {3.2, false}, {4.9, false}, {5.3, true}};
  for (const auto& [at, up] : samples) {
    StepSeconds(at - now);
    now = at;
    EXPECT_EQ(Up(reflector), up) << "at " << at << " s";
  }
  reflector->ResetEnemy();
  EXPECT_FALSE(Up(reflector)) << "a reset starts the cycle again with the shield down";
}

TEST_F(ReflectorKind, DiesWithItsLastPieceOtherThanTheShield) {
  game::MainEnemy_Reflector* reflector = MakeReflector();
  StepSeconds(2.2);
  ASSERT_TRUE(Up(reflector));
  EXPECT_TRUE(reflector->IsStillAlive());
  reflector->pieces[0]->health = 0;
  reflector->pieces[0]->gameObject()->SetActive(false);
  EXPECT_FALSE(reflector->IsStillAlive()) << "the healthy shield piece does not count";
}

// With the shield up nothing is damaged; the ship's heavy shots come back as small enemy
// bullets, from the bullet or, for a beam, from the shield piece.
TEST_F(ReflectorKind, RaisedShieldReboundsOrAbsorbsHits) {
  game::MainEnemy_Reflector* reflector = MakeReflector();
  StepSeconds(2.2);
  ASSERT_TRUE(Up(reflector));
  const glm::vec2 from{1.0f, 8.0f};  // off to the side: the beams' own cast finds nothing
  const glm::vec2 shield = Pos(reflector->shieldPiece->gameObject());
  struct Case {
    MainBulletType type;
    bool consumed;
    bool rebound;
    glm::vec2 at;
  };
  const Case cases[] = {
      {MainBulletType::SHIP1, true, true, from},
      {MainBulletType::FRIENDLY_BULLET, true, true, from},
      {MainBulletType::LASER1, true, true, shield},
      {MainBulletType::FRIENDLY_BULLET_SMALL, true, false, {}},
      {MainBulletType::ENEMY_BULLET, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    bullets->PoolActiveBullets();
    game::MainBullet* bullet = Fire(c.type, from, {0.0f, 1.0f});
    EXPECT_EQ(reflector->TakeDamage(1, reflector->pieces[0], bullet->gameObject()), c.consumed);
    EXPECT_EQ(Health(reflector, 0), kHealth);
    std::vector<game::MainBullet*> rebounds = FiredBy(reflector->gameObject());
    ASSERT_EQ(rebounds.size(), c.rebound ? 1u : 0u);
    if (!c.rebound) continue;
    EXPECT_EQ(rebounds[0]->type, MainBulletType::ENEMY_BULLET_SMALL);
    EXPECT_VEC2_NEAR(Pos(rebounds[0]->gameObject()), c.at, 1e-4f);
    EXPECT_VEC2_NEAR(rebounds[0]->direction, glm::vec2(0.0f, -1.0f), 1e-4f);
    EXPECT_EQ(bullet->hitCount, 2);
  }
  EXPECT_FALSE(reflector->TakeDamage(1, reflector->pieces[0], nullptr)) << "not a bullet";
}

TEST_F(ReflectorKind, ShipBeamReboundsFromTheShieldNotFromThePieceItHit) {
  game::MainEnemy_Reflector* reflector = MakeReflector();
  StepSeconds(2.2);
  ASSERT_TRUE(Up(reflector));
  const glm::vec2 body = Pos(reflector->pieces[0]->gameObject());
  Fire(MainBulletType::LASER1, {body.x, 4.0f}, {0.0f, 1.0f});  // the beam hits at once
  std::vector<game::MainBullet*> rebounds = FiredBy(reflector->gameObject());
  ASSERT_EQ(rebounds.size(), 1u);
  EXPECT_VEC2_NEAR(Pos(rebounds[0]->gameObject()), Pos(reflector->shieldPiece->gameObject()),
                   1e-4f);
  EXPECT_EQ(Health(reflector, 0), kHealth);
}

}  // namespace
}  // namespace gametest
