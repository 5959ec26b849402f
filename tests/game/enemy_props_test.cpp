// The props of the main stage: obstacles, redirectors, speed fields, the rune and the boss.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "KindFixture.h"

namespace gametest {
namespace {

using game::EnemyType;
using game::MainBulletType;

// Puts one prop at a time, or a small group, on a test stage and checks what it does to bullets,
// to its own health and to the way the stage ends. Tests place a prop with MakeKind and make a
// bullet with Source or Fire, then either call TakeDamage directly or step the simulation until
// the two meet. FiredBy then picks out bullets by their shooter, which is how a prop's own output
// is told from the shot that set it off. Loops over cases share one scene, so props, bullets or
// recorded endings left by one case are cleared before they can count in the next.
constexpr float kPi = std::numbers::pi_v<float>;

class EnemyProps : public KindFixture {
 protected:
  // Created before any test body runs, because Source hands it out as a shooter. It is a bare
  // object that serves only as an identity: incoming enemy shots belong to it, so FiredBy on a
  // prop does not count them.
  EnemyProps() { other = scene().CreateGameObject("OtherShooter"); }
  // Bullets from somewhere far off, so that only the direct call meets the prop.
  game::MainBullet* Source(MainBulletType type, glm::vec2 dir = {0.0f, 1.0f}) {
    // A friendly type gets a null shooter and any other type gets the distant one, so neither is
    // ever credited to the prop under test.
    const bool enemy = !game::MainBullet::IsFriendly(type);
    return Fire(type, {0.5f, 0.5f}, dir, enemy ? other : nullptr);
  }
  // Radians counterclockwise from the x axis, so (0, 1) gives pi / 2. The result jumps at half a
  // turn, so differences of two angles go through Turn.
  static float Angle(glm::vec2 d) { return std::atan2(d.y, d.x); }
  // Difference of two angles, in (-pi, pi].
  static float Turn(float from, float to) {
    // fmod keeps the sign of its first operand, so d lies within one full turn either way and a
    // single correction is enough. From 3 to -3 the difference is -6, which becomes about 0.28
    // after adding 2 pi.
    float d = std::fmod(to - from, 2.0f * kPi);
    if (d <= -kPi) d += 2.0f * kPi;
    if (d > kPi) d -= 2.0f * kPi;
    return d;
  }

  engine::GameObject* other = nullptr;  // an enemy shooter that is not on the field
};

TEST_F(EnemyProps, PropsOtherThanTheBossNeverShoot) {
  const EnemyType props[] = {EnemyType::MAIN_RUNE,     EnemyType::MAIN_STAR,
                             EnemyType::MAIN_CANNON,   EnemyType::MAIN_PORTAL,
                             EnemyType::MAIN_SPLITTER, EnemyType::MAIN_RUBBER,
                             EnemyType::MAIN_ROCK,     EnemyType::MAIN_WALL,
                             EnemyType::MAIN_FIELDUP,  EnemyType::MAIN_FIELDDOWN};
  // A cooldown of 0.1 s against the half second stepped below leaves time for several shots, so
  // silence cannot come from a long wait. It is set before any prop is made, so it holds whether a
  // record is read at spawn or later.
  for (EnemyType type : props) config->mainParams.Record(type).shotCooldown = 0.1f;
  float x = 0.5f;
  for (EnemyType type : props) {
    // The ten props stand in a row from x = 0.5 to x = 9.5.
    MakeKind(type, {x, 12.0f});
    x += 1.0f;
  }
  StepSeconds(0.5);
  EXPECT_TRUE(bullets->activeBullets.empty());
}

// Enemy bullets fly into each obstacle and stop there without harming it; a ship bullet from
// below wears it down.
TEST_F(EnemyProps, ObstaclesStopEnemyBulletsAndOnlyTheShipHurtsThem) {
  const EnemyType kinds[] = {EnemyType::MAIN_ROCK, EnemyType::MAIN_WALL, EnemyType::MAIN_BOSS,
                             EnemyType::MAIN_RUNE};
  for (EnemyType type : kinds) {
    SCOPED_TRACE(static_cast<int>(type));
    // The prop stands midway between the two shots: the enemy bullet starts 3 units above it and
    // the ship bullet 3 units below, both on its own x.
    game::MainEnemy* prop = MakeKind(type, {5.4f, 10.0f});
    game::MainBullet* enemyShot =
        Fire(MainBulletType::ENEMY_BULLET, {5.4f, 13.0f}, {0.0f, -1.0f}, other);
    StepSeconds(1.0);
    EXPECT_FALSE(enemyShot->gameObject()->activeSelf()) << "stopped by the prop";
    EXPECT_EQ(Health(prop), kHealth);

    game::MainBullet* shipShot = Fire(MainBulletType::SHIP1, {5.4f, 7.0f}, {0.0f, 1.0f});
    StepSeconds(1.0);
    EXPECT_FALSE(shipShot->gameObject()->activeSelf());
    EXPECT_EQ(Health(prop), kHealth - 1);
    // A null hitter stands for something that is not a bullet. The call reports it as stopped, yet
    // the health stays at the value the ship bullet left.
    EXPECT_TRUE(prop->TakeDamage(1, prop->pieces[0], nullptr)) << "a ship's body is stopped too";
    EXPECT_EQ(Health(prop), kHealth - 1);
    // The next kind is placed on the same spot, so this one must be out of the way of its bullets.
    prop->gameObject()->SetActive(false);
  }
  // Checked after the loop has also switched off the boss and the rune: neither a single hit nor a
  // plain SetActive(false) may count as an ending.
  EXPECT_TRUE(stage->endings.empty());
}

// Destroyed or flown off the end of its path, the boss wins the stage and the rune ends it.
TEST_F(EnemyProps, BossAndRuneEndTheStageWhenTheyGo) {
  struct Case {
    EnemyType type;
    // True when the prop leaves by finishing its path, false when it is shot down.
    bool byPath;
    bool victory;
  };
  const Case cases[] = {{EnemyType::MAIN_BOSS, false, true},
                        {EnemyType::MAIN_BOSS, true, true},
                        {EnemyType::MAIN_RUNE, false, false},
                        {EnemyType::MAIN_RUNE, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << (c.byPath ? " path" : ""));
    // Endings pile up in the stage, and the comparison below wants exactly one per case.
    stage->endings.clear();
    // A path of one unit, short enough to be finished within the second stepped below. It belongs
    // to this loop body, and the prop is switched off before it goes out of scope.
    const game::EnemyPath path = WorldPath({{5.4f, 12.0f, 0.0f}, {5.4f, 11.0f, 0.0f}});
    game::MainEnemy* prop = MakeKind(c.type, {5.4f, 12.0f}, 1, c.byPath ? &path : nullptr);
    if (c.byPath) {
      StepSeconds(1.0);
    } else {
      // This bullet never flies into the prop. Its object is passed as the hitter kHealth times at
      // one damage each, which uses up the prop's single piece.
      game::MainBullet* shot = Source(MainBulletType::SHIP2);
      for (int i = 0; i < kHealth; ++i) prop->TakeDamage(1, prop->pieces[0], shot->gameObject());
    }
    // Comparing whole vectors checks the count as well as the flag: a boss that ended the stage
    // twice would give {true, true} and fail.
    EXPECT_EQ(stage->endings, std::vector<bool>{c.victory});
    EXPECT_EQ(match->match_enemiesKilled, 0) << "props count no kills";
    prop->gameObject()->SetActive(false);
  }
}

TEST_F(EnemyProps, BossSpinsAndFiresARingThatTurnsWithIt) {
  // Radians per second: 2 over the half second stepped below gives the expected angle of 1.0, with
  // a tolerance for the step size.
  config->mainParams.enemy_boss_spinSpeed = 2;
  config->mainParams.enemy_boss_bulletQuantity = 4;
  auto* boss = static_cast<game::MainEnemy_Boss*>(MakeKind(EnemyType::MAIN_BOSS, {5.4f, 12.0f}));
  EXPECT_EQ(boss->angle, 0.0f);
  StepSeconds(0.5);
  EXPECT_NEAR(boss->angle, 1.0f, 0.05f);
  // The transform reports degrees and the boss keeps radians. Both pass through Turn so that two
  // values a full turn apart still compare as equal.
  EXPECT_NEAR(Turn(0.0f, boss->gameObject()->transform().eulerAngles().z * kPi / 180.0f),
              Turn(0.0f, boss->angle), 1e-3f)
      << "the body turns with the ring";

  // Called directly and followed by no step, so the ring is seen at its starting point and at the
  // boss's present angle.
  boss->Shoot();
  std::vector<game::MainBullet*> ring = FiredBy(boss->gameObject());
  ASSERT_EQ(ring.size(), 4u);
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(ring[i]->type, MainBulletType::ENEMY_BULLET);
    EXPECT_VEC2_NEAR(Pos(ring[i]->gameObject()), glm::vec2(5.4f, 12.0f), 1e-4f);
    // Four bullets lie a quarter turn apart, starting at the boss's own angle. With the angle at
    // 1.0 they fly at about 1.0, 2.57, 4.14 and 5.71 radians.
    EXPECT_VEC2_NEAR(ring[i]->direction, AngleDir(boss->angle + static_cast<float>(i) * kPi / 2.0f),
                     1e-4f);
  }

  config->mainParams.enemy_boss_bulletQuantity = 0;
  boss->Shoot();
  // The first ring is still in play, so an unchanged count of 4 means that the second Shoot added
  // nothing.
  EXPECT_EQ(FiredBy(boss->gameObject()).size(), 4u) << "no ring without bullets";
  // Unlike the cannon, which keeps its aim, the boss goes back to angle zero on a reset.
  boss->ResetEnemy();
  EXPECT_EQ(boss->angle, 0.0f);
}

// Divisions 6 fire six bullets 60 degrees apart; 2.5 fires three, spaced by a turn over 2.5.
TEST_F(EnemyProps, StarBurstsOnStrongShipShots) {
  struct Case {
    float divisions;
    MainBulletType hit;
    // The piece's health is set to zero before the hit. The burst must still come, but the hit
    // takes no health and the bullet is not consumed.
    bool pieceDestroyed;
    int burst;
    bool damaged;
    bool consumed;
  };
  const Case cases[] = {
      {6.0f, MainBulletType::SHIP1, false, 6, true, true},
      {2.5f, MainBulletType::LASER2, false, 3, true, true},
      {6.0f, MainBulletType::FRIENDLY_BULLET_SMALL, false, 0, true, true},
      {6.0f, MainBulletType::ENEMY_BULLET, false, 0, false, true},
      // A piece already gone still bursts; the bullet flies on.
      {6.0f, MainBulletType::FRIENDLY_BULLET, true, 6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.divisions << " " << static_cast<int>(c.hit));
    config->mainParams.enemy_star_divisions = c.divisions;
    game::MainEnemy* star = MakeKind(EnemyType::MAIN_STAR, {5.4f, 12.0f});
    // Written straight into the field, so the piece is gone without an earlier hit having set off
    // a burst of its own.
    if (c.pieceDestroyed) star->pieces[0]->health = 0;
    // Read after the piece may have been emptied, so the baseline already includes that loss.
    const int before = Health(star);
    game::MainBullet* shot = Source(c.hit, {1.0f, 0.0f});
    EXPECT_EQ(star->TakeDamage(1, star->pieces[0], shot->gameObject()), c.consumed);
    EXPECT_EQ(Health(star), c.damaged ? before - 1 : before);
    std::vector<game::MainBullet*> burst = FiredBy(star->gameObject());
    ASSERT_EQ(static_cast<int>(burst.size()), c.burst);
    for (size_t i = 0; i < burst.size(); ++i) {
      EXPECT_EQ(burst[i]->type, MainBulletType::ENEMY_BULLET_SMALL);
      if (i == 0) continue;
      // Only neighbours are compared, not the last bullet with the first, because the circle need
      // not close evenly. With 2.5 divisions the step is 144 degrees, so three bullets sit at 0,
      // 144 and 288 and the remaining gap is 72.
      EXPECT_NEAR(Turn(Angle(burst[i - 1]->direction), Angle(burst[i]->direction)),
                  Turn(0.0f, 2.0f * kPi / c.divisions), 1e-3f);
    }
    EXPECT_TRUE(star->TakeDamage(1, star->pieces[0], nullptr)) << "not a bullet: stopped";
    star->gameObject()->SetActive(false);
    bullets->PoolActiveBullets();
  }
}

TEST_F(EnemyProps, StarPiecesSpinOnTheSpot) {
  game::MainEnemy* star = MakeKind(EnemyType::MAIN_STAR, {5.4f, 12.0f}, 2);
  // The second piece is the control: the spin must skip pieces that are switched off.
  star->pieces[1]->gameObject()->SetActive(false);
  StepSeconds(0.5);
  // 30 degrees in half a second is a spin of 60 degrees per second; the tolerance of 1.5 degrees
  // is worth 0.025 s.
  EXPECT_NEAR(star->pieces[0]->transform()->localEulerAngles().z, 30.0f, 1.5f);
  EXPECT_EQ(star->pieces[1]->transform()->localEulerAngles().z, 0.0f) << "switched off";
  EXPECT_EQ(star->gameObject()->transform().localEulerAngles().z, 0.0f) << "the star stays";
}

TEST_F(EnemyProps, CannonBarrelSweepsBetweenItsLimitsAndKeepsItsAimThroughResets) {
  // Degrees per second. From the middle the barrel needs 40 degrees to reach one limit and 80 more
  // to reach the other, so 120 degrees or about 1.33 s, which the 90 frames below have to cover.
  config->mainParams.enemy_cannon_barrelSpeed = 90.0f;
  config->mainParams.enemy_cannon_minAngle = -40.0f;
  config->mainParams.enemy_cannon_maxAngle = 40.0f;
  auto* cannon =
      static_cast<game::MainEnemy_Cannon*>(MakeKind(EnemyType::MAIN_CANNON, {5.4f, 12.0f}));
  float low = 0.0f;
  float high = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    // The limits are inclusive and hold on every frame. Together with the exact comparisons after
    // the loop, this means an overshoot must be cut back to the limit itself, not merely reversed
    // near it.
    ASSERT_GE(cannon->currentAngle, -40.0f);
    ASSERT_LE(cannon->currentAngle, 40.0f);
    EXPECT_NEAR(
        std::remainder(
            cannon->gameObject()->transform().localEulerAngles().z - cannon->currentAngle, 360.0f),
        0.0f, 1e-3f);
    low = std::min(low, cannon->currentAngle);
    high = std::max(high, cannon->currentAngle);
  }
  EXPECT_EQ(low, -40.0f);
  EXPECT_EQ(high, 40.0f);
  // Taken in mid-sweep, after the barrel has moved, so a reset that put back the angle or the
  // direction of travel would show.
  const float angle = cannon->currentAngle;
  const bool toLeft = cannon->toLeft;
  cannon->ResetEnemy();
  EXPECT_EQ(cannon->currentAngle, angle);
  EXPECT_EQ(cannon->toLeft, toLeft);
}

TEST_F(EnemyProps, CannonFiresShipBulletsOnAlongItsBarrel) {
  auto* cannon =
      static_cast<game::MainEnemy_Cannon*>(MakeKind(EnemyType::MAIN_CANNON, {5.4f, 12.0f}));
  // Set by hand with no step afterwards, so the sweep cannot move the barrel before the shots
  // below.
  cannon->currentAngle = 30.0f;
  game::MainBullet* enemyShot = Source(MainBulletType::ENEMY_BULLET);
  // An enemy bullet is let through and produces nothing; the single bullet found later comes from
  // the ship's shot alone.
  EXPECT_FALSE(cannon->TakeDamage(1, cannon->pieces[0], enemyShot->gameObject()));
  game::MainBullet* shipShot = Source(MainBulletType::SHIP2);
  EXPECT_TRUE(cannon->TakeDamage(1, cannon->pieces[0], shipShot->gameObject()));
  std::vector<game::MainBullet*> out = FiredBy(cannon->gameObject());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->type, MainBulletType::SHIP2);
  EXPECT_VEC2_NEAR(Pos(out[0]->gameObject()), Pos(cannon->barrel), 1e-4f);
  // Barrel angle 0 points up, which is 90 degrees from the x axis. So 30 degrees of barrel gives
  // 120 degrees, or 2 pi / 3, a direction of about (-0.5, 0.87), whatever way the incoming shot
  // flew.
  EXPECT_VEC2_NEAR(out[0]->direction, AngleDir(kPi * 2.0f / 3.0f), 1e-4f);
  EXPECT_EQ(Health(cannon), kHealth);
}

// With the barrel still and aiming up, the bullet comes out through the cannon's own body; as
// its shooter the cannon lets it go.
TEST_F(EnemyProps, CannonDoesNotCatchItsOwnShot) {
  config->mainParams.enemy_cannon_maxAngle = 90.0f;
  auto* cannon =
      static_cast<game::MainEnemy_Cannon*>(MakeKind(EnemyType::MAIN_CANNON, {5.4f, 12.0f}));
  // Unlike the test above, this one flies a real bullet into the cannon from 3 units below, so
  // that collisions decide the outcome.
  game::MainBullet* shipShot = Fire(MainBulletType::SHIP1, {5.4f, 9.0f}, {0.0f, 1.0f});
  StepSeconds(1.0);
  EXPECT_FALSE(shipShot->gameObject()->activeSelf()) << "the cannon took it";
  std::vector<game::MainBullet*> out = FiredBy(cannon->gameObject());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_VEC2_NEAR(out[0]->direction, glm::vec2(0.0f, 1.0f), 1e-4f);
  // The cannon's centre is at y = 12, so the bullet has to be more than half a unit above it and
  // still in flight.
  EXPECT_GT(Pos(out[0]->gameObject()).y, 12.5f) << "out past the cannon";
}

TEST_F(EnemyProps, PortalsPairUpAndPassShipBulletsToTheirPartner) {
  auto* a = static_cast<game::MainEnemy_Portal*>(MakeKind(EnemyType::MAIN_PORTAL, {2.0f, 10.0f}));
  game::MainBullet* early = Source(MainBulletType::SHIP1);
  EXPECT_FALSE(a->TakeDamage(1, a->pieces[0], early->gameObject())) << "no pair yet: it passes";

  // The order of creation decides the pairs: this portal finds the first one free, and the third
  // finds nobody left.
  auto* b = static_cast<game::MainEnemy_Portal*>(MakeKind(EnemyType::MAIN_PORTAL, {8.0f, 14.0f}));
  auto* c = static_cast<game::MainEnemy_Portal*>(MakeKind(EnemyType::MAIN_PORTAL, {5.4f, 6.0f}));
  EXPECT_EQ(a->otherPortal, b);
  EXPECT_EQ(b->otherPortal, a);
  EXPECT_EQ(c->otherPortal, nullptr) << "both others are taken";

  const glm::vec2 dir = glm::normalize(glm::vec2(0.6f, 0.8f));
  game::MainBullet* shot = Source(MainBulletType::LASER2, dir);
  EXPECT_TRUE(a->TakeDamage(1, a->pieces[0], shot->gameObject()));
  std::vector<game::MainBullet*> out = FiredBy(b->gameObject());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->type, MainBulletType::LASER2);
  EXPECT_VEC2_NEAR(Pos(out[0]->gameObject()), Pos(b->barrel), 1e-4f);
  // Passing through changes only the place: type and direction are kept, and the shot comes out at
  // the partner's barrel.
  EXPECT_VEC2_NEAR(out[0]->direction, dir, 1e-4f);

  // The same bullet that the paired portal accepted is refused here, so it is the missing partner
  // and not the type that lets it pass.
  EXPECT_FALSE(c->TakeDamage(1, c->pieces[0], shot->gameObject()));
  // Being paired is not enough either: enemy bullets pass a portal without being moved.
  EXPECT_FALSE(a->TakeDamage(1, a->pieces[0], Source(MainBulletType::ENEMY_BULLET)->gameObject()));
  EXPECT_EQ(Health(a), kHealth);

  // A partner that has left play leads nowhere.
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(a->TakeDamage(1, a->pieces[0], Source(MainBulletType::SHIP1)->gameObject()));
}

TEST_F(EnemyProps, SplitterSendsTheHalvesAtRightAngles) {
  const glm::vec2 up{0.0f, 1.0f};
  const glm::vec2 right{1.0f, 0.0f};
  struct Case {
    glm::vec2 incoming;
    glm::vec2 first;
  };
  // The larger component of the incoming direction decides the axis. (-0.8, 0.6) is mostly
  // sideways and splits up and down; (0.6, -0.8) is mostly vertical and splits right and left. A
  // tie counts as vertical.
  const Case cases[] = {
      {{1.0f, 0.0f}, up},
      {{-0.8f, 0.6f}, up},
      {{0.0f, 1.0f}, right},
      {{0.6f, -0.8f}, right},
      {glm::normalize(glm::vec2(1.0f, 1.0f)), right},  // not more sideways than vertical
  };
  // One splitter serves every case, so the health check at the end also shows that none of the
  // splits wore it down.
  auto* splitter = MakeKind(EnemyType::MAIN_SPLITTER, {5.4f, 12.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.incoming.x << "," << c.incoming.y);
    // Halves from the case before would still belong to this splitter and spoil the count of two.
    bullets->PoolActiveBullets();
    game::MainBullet* shot = Source(MainBulletType::SHIP1, c.incoming);
    EXPECT_TRUE(splitter->TakeDamage(1, splitter->pieces[0], shot->gameObject()));
    std::vector<game::MainBullet*> out = FiredBy(splitter->gameObject());
    ASSERT_EQ(out.size(), 2u);
    // The order is fixed: up or right comes first, then its opposite.
    EXPECT_VEC2_NEAR(out[0]->direction, c.first, 1e-5f);
    EXPECT_VEC2_NEAR(out[1]->direction, -c.first, 1e-5f);
    for (game::MainBullet* b : out) {
      EXPECT_EQ(b->type, MainBulletType::SHIP1);
      EXPECT_VEC2_NEAR(Pos(b->gameObject()), Pos(splitter->barrel), 1e-4f);
    }
  }
  bullets->PoolActiveBullets();
  game::MainBullet* small = Source(MainBulletType::FRIENDLY_BULLET_SMALL);
  EXPECT_FALSE(splitter->TakeDamage(1, splitter->pieces[0], small->gameObject()));
  EXPECT_TRUE(FiredBy(splitter->gameObject()).empty());
  EXPECT_EQ(Health(splitter), kHealth);
}

TEST_F(EnemyProps, RubberBouncesHeavyEnemyBulletsAndSwallowsTheRest) {
  game::MainEnemy* rubber = MakeKind(EnemyType::MAIN_RUBBER, {5.4f, 12.0f});
  // Rebounds are fired in the name of the piece, not of the rubber's root, so this is the object
  // to ask FiredBy about.
  engine::GameObject* piece = rubber->pieces[0]->gameObject();
  const glm::vec2 dir{0.6f, -0.8f};
  struct Case {
    MainBulletType type;
    // Marks a shot whose shooter is the very piece it meets. Such a shot has to pass, or a rebound
    // would be swallowed where it starts.
    bool fromThisPiece;
    bool consumed;
    bool bounces;
  };
  const Case cases[] = {
      {MainBulletType::ENEMY_BULLET, false, true, true},
      {MainBulletType::CHARGER, false, true, true},
      {MainBulletType::ENEMY_BULLET_SMALL, false, true, false},
      {MainBulletType::SHIP1, false, true, false},
      {MainBulletType::LASER1, false, true, false},
      {MainBulletType::ENEMY_BULLET_SMALL, true, false, false},  // its own rebound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    bullets->PoolActiveBullets();
    game::MainBullet* shot = Fire(c.type, {0.5f, 1.0f}, dir, c.fromThisPiece ? piece : other);
    EXPECT_EQ(rubber->TakeDamage(1, rubber->pieces[0], shot->gameObject()), c.consumed);
    EXPECT_EQ(Health(rubber), kHealth);
    std::vector<game::MainBullet*> out = FiredBy(piece);
    // Here the incoming shot itself has the piece as its shooter, so FiredBy returns it too; it is
    // taken out to leave only new bullets.
    if (c.fromThisPiece) out.erase(std::remove(out.begin(), out.end(), shot), out.end());
    ASSERT_EQ(out.size(), c.bounces ? 1u : 0u);
    if (!c.bounces) continue;
    EXPECT_EQ(out[0]->type, MainBulletType::ENEMY_BULLET_SMALL);
    // Only the sideways part is turned round: (0.6, -0.8) comes back as (-0.6, -0.8) and goes on
    // downwards.
    EXPECT_VEC2_NEAR(out[0]->direction, glm::vec2(-dir.x, dir.y), 1e-5f);
    // The rebound starts where the incoming bullet is, at (0.5, 1.0) here, and not at the rubber's
    // own position.
    EXPECT_VEC2_NEAR(Pos(out[0]->gameObject()), Pos(shot->gameObject()), 1e-4f);
  }
  EXPECT_TRUE(rubber->TakeDamage(1, rubber->pieces[0], nullptr));
}

// Builds a field whose area is a collider on its root, and keeps the band's edges as constants for
// placing bullets and judging where they are.
class FieldProps : public EnemyProps {
 protected:
  // A band 4 units high across the playfield, centred at y = 10.
  game::MainEnemy* MakeField(EnemyType type) {
    // Both factors are set for either kind. Their inverses, 0.5 for the up field and 4 for the
    // down field, are what bullets flying the other way should get.
    config->mainParams.enemy_fieldUp_speedModifier = 2.0f;
    config->mainParams.enemy_fieldDown_speedModifier = 0.25f;
    // Made without pieces, as the field acts through its area alone; this is also why TakeDamage
    // is later called with a null piece.
    game::MainEnemy* field = MakeKind(type, {5.4f, 10.0f}, 0);
    field->gameObject()->AddComponent<engine::Rigidbody2D>();
    // A height of 4 around y = 10 reaches from 8 to 12, so kBottom and kTop must change along with
    // the size or the position.
    field->gameObject()->AddComponent<engine::BoxCollider2D>()->size = {10.8f, 4.0f};
    return field;
  }
  static constexpr float kBottom = 8.0f;
  static constexpr float kTop = 12.0f;
};

// Inside the band a bullet flies at the field's factor when it goes the field's way and at the
// inverse otherwise; out of it, at its own speed again.
TEST_F(FieldProps, FieldsScaleBulletsBothWaysUntilTheyLeave) {
  struct Case {
    EnemyType field;
    MainBulletType type;
    float dirY;
    // The speed modifier expected inside the band. The down field's 0.25 slows a falling bullet to
    // a quarter, while a rising one gets 1 / 0.25 = 4.
    float inside;
  };
  const Case cases[] = {
      {EnemyType::MAIN_FIELDDOWN, MainBulletType::SHIP2, 1.0f, 4.0f},
      {EnemyType::MAIN_FIELDDOWN, MainBulletType::ENEMY_BULLET, -1.0f, 0.25f},
      {EnemyType::MAIN_FIELDUP, MainBulletType::SHIP2, 1.0f, 2.0f},
      {EnemyType::MAIN_FIELDUP, MainBulletType::ENEMY_BULLET, -1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.field) << " " << c.dirY);
    game::MainEnemy* field = MakeField(c.field);
    // One unit outside the edge the bullet enters by: y = 7 when rising, y = 13 when falling.
    const glm::vec2 from{5.4f, c.dirY > 0.0f ? kBottom - 1.0f : kTop + 1.0f};
    game::MainBullet* b = Fire(c.type, from, {0.0f, c.dirY}, c.dirY > 0.0f ? nullptr : other);
    bool wasInside = false;
    bool wasOut = false;
    for (int frame = 0; frame < 240 && b->gameObject()->activeSelf(); ++frame) {
      Step();
      const float y = Pos(b->gameObject()).y;
      // Half a unit on each side of an edge is left unchecked, since a bullet there may be only
      // partly in the band.
      if (y > kBottom + 0.5f && y < kTop - 0.5f) {
        wasInside = true;
        EXPECT_FLOAT_EQ(b->speedModifier, c.inside) << "at y " << y;
        EXPECT_NEAR(glm::length(b->rigidBody->velocity), kBulletSpeed * c.inside, 1e-3f);
      } else if (wasInside && (y > kTop + 0.5f || y < kBottom - 0.5f)) {
        wasOut = true;
        EXPECT_FLOAT_EQ(b->speedModifier, 1.0f) << "at y " << y;
        EXPECT_NEAR(glm::length(b->rigidBody->velocity), kBulletSpeed, 1e-3f);
      }
    }
    // The checks in the loop run only at certain heights, so this makes sure that both kinds of
    // place were really reached.
    EXPECT_TRUE(wasInside && wasOut);
    EXPECT_FALSE(field->TakeDamage(1, nullptr, b->gameObject())) << "everything passes";
    field->gameObject()->SetActive(false);
    bullets->PoolActiveBullets();
  }
}

TEST_F(FieldProps, EnemiesInsideAFieldMoveAtItsFactor) {
  MakeField(EnemyType::MAIN_FIELDUP);
  // Crosses the whole band downwards, from 2 units above its top to 4 below its bottom.
  const game::EnemyPath path = WorldPath({{5.4f, 14.0f, 0.0f}, {5.4f, 4.0f, 0.0f}});
  game::MainEnemy* enemy = MakeKind(EnemyType::MAIN_LIGHT, {0.0f, 0.0f}, 1, &path);
  bool wasInside = false;
  bool wasOut = false;
  for (int frame = 0; frame < 300 && enemy->gameObject()->activeSelf(); ++frame) {
    Step();
    const float y = Pos(enemy->gameObject()).y;
    if (y > kBottom + 0.5f && y < kTop - 0.5f) {
      wasInside = true;
      // The enemy moves down through an up field and still gets the factor of 2, not its inverse:
      // for enemies the direction makes no difference.
      EXPECT_FLOAT_EQ(enemy->speedModifier, 2.0f) << "at y " << y;
    } else if (wasInside && y < kBottom - 0.5f) {
      wasOut = true;
      EXPECT_FLOAT_EQ(enemy->speedModifier, 1.0f) << "at y " << y;
    }
  }
  EXPECT_TRUE(wasInside && wasOut);
}

}  // namespace
}  // namespace gametest
