// The main stage's bullets: the pools, flight, the shield, hits on enemies, props and the ship,
// the teleporter's hops and the beams.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigBullets.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigLoader.h"
#include "game/config/ConfigParticles.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/flow/TutorialData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/main/MainBulletLaser.h"
#include "game/main/MainShip.h"
#include "game/main/MainStage.h"
#include "game/stages/StageData.h"
#include "game/ui/UILogic.h"

namespace {

using game::MainBullet;
using game::MainBulletType;
using T = game::MainBulletType;

// An enemy made of pieces, each a one-unit box tagged "Enemy". It can be told what its hits
// report, and what a hit sets off.
class TestEnemy : public game::EnemyBase {
 public:
  // While empty, a hit goes through the real EnemyBase damage. Once set, the value is returned as
  // it is and the pieces lose no health.
  std::optional<bool> forcedResult;
  // Runs inside TakeDamage, before the result is known, so a test can change the stage while the
  // bullet is still in the middle of its collision.
  std::function<void()> onHit;
  // Counts calls of TakeDamage, including those whose result is forced to false, so it shows that
  // a bullet asked even where no health was lost.
  int hits = 0;
  int pooled = 0;

  bool TakeDamage(int damage, game::EnemyPiece* contact, engine::GameObject* source) override {
    ++hits;
    if (onHit) onHit();
    if (forcedResult) return *forcedResult;
    return EnemyBase::TakeDamage(damage, contact, source);
  }
  // Only counts and leaves the base's pooling out: an enemy shot to zero health stays in place,
  // and its pieces can still be read or given new health for the next case.
  void PoolEnemy() override { ++pooled; }
};

// The real bullet and particle templates with a balance record made here: every type has its
// own damage and speed, so a mix-up shows. A started main stage with its ship at the bottom
// centre: the hull (tagged "Ship") and the shield (tagged "Shield", down until a test raises it)
// are children of the ship.
class BulletsTest : public gametest::GameFixture {
 protected:
  // The order matters: the hub and its configs come first, then the run, the stage and the ship,
  // and last the two Init calls, which build on the configs set above. Each object is also entered
  // in the hub, the run or the stage, since the bullets find one another's partners through those
  // and not through the fixture.
  BulletsTest() {
    config = std::make_shared<game::ConfigLevel>();
    game::MainParams& p = config->mainParams;
    p.bullet_enemy_damage = 1;
    p.bullet_enemy_speed = 6.0f;
    p.bullet_enemySmall_damage = 2;
    p.bullet_enemySmall_speed = 7.0f;
    p.bullet_teleporter_damage = 3;
    p.bullet_teleporter_speed = 5.0f;
    p.bullet_charger_damage = 4;
    p.bullet_friendly_damage = 5;
    p.bullet_friendly_speed = 12.0f;
    p.bullet_friendlySmall_damage = 6;
    p.bullet_friendlySmall_speed = 10.0f;
    p.bullet_ship1_damage = 7;
    p.bullet_ship1_speed = 15.0f;
    p.bullet_ship2_damage = 8;
    p.bullet_ship2_speed = 18.0f;
    p.bullet_laser1_damage = 9;
    p.bullet_laser2_damage = 10;
    // A share added to ship_ammo for an absorbed hit: ammo of 1.0 becomes 1.25.
    config->runeParams.absorbAmmo_percent = 0.25f;
    hub = MakeHub(config);

    ui = std::make_shared<game::ConfigUI>();
    ui->screenWidth = 10.8f;
    ui->screenHeight = 19.2f;
    // The outside bounds lie one unit beyond each edge of the 10.8 by 19.2 screen. A bullet counts
    // as gone at these, not at the visible edge.
    ui->screenOutsideMinX = -1.0f;
    ui->screenOutsideMaxX = 11.8f;
    ui->screenOutsideMinY = -1.0f;
    ui->screenOutsideMaxY = 20.2f;
    hub->configUI.Set(ui, "test");
    auto bulletConfig = std::make_shared<game::ConfigBullets>();
    // Loaded from the shipped data, so these tests also fail when a template in the data files no
    // longer fits the code.
    game::ConfigLoader::Load(game::ConfigLoader::PathOf("bullets"), *bulletConfig);
    hub->configBullets.Set(bulletConfig, "bullets");
    auto particleConfig = std::make_shared<game::ConfigParticles>();
    game::ConfigLoader::Load(game::ConfigLoader::PathOf("particles"), *particleConfig);
    hub->configParticles.Set(particleConfig, "particles");

    logic = MakeRunController(hub);
    match = logic->matchData;
    match->tutorialData->stageMainBarsCompleted = true;
    match->ship_health = 5;
    match->ship_maxHealth = 5;
    // Created inactive: the hub has a UILogic to point at, but its object takes no part in the
    // steps.
    hub->uiLogic = scene().CreateGameObject("UI", nullptr, false)->AddComponent<game::UILogic>();

    // The stage's own rules stay out of the way: only its record and TakeDamage take part.
    stage = scene().CreateGameObject("MainStage")->AddComponent<game::MainStage>();
    stage->SetEnabled(false);
    stage->stageData = std::make_unique<game::StageData>();
    // Bullets ignore contacts until this is set; without it no collision test here would see a
    // hit.
    stage->stageData->stageStarted = true;
    logic->mainStage = stage;
    shipObject = scene().CreateGameObject("Ship");
    shipObject->transform().SetPosition({5.4f, 2.4f, 0.0f});
    ship = shipObject->AddComponent<game::MainShip>();
    ship->SetEnabled(false);
    stage->mainShip = ship;
    stage->ship = ship;
    hull = scene().CreateGameObject("Hull", shipObject);
    hull->tag = "Ship";
    // The hull's radius of 0.5 lies wholly inside the shield's 1.2. With the ship at y 2.4 the top
    // of the shield is at 3.6, the contact point the shield tests pass in.
    hull->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
    ship->shield = scene().CreateGameObject("Shield", shipObject, false);
    ship->shield->tag = "Shield";
    auto* shieldCircle = ship->shield->AddComponent<engine::CircleCollider2D>();
    shieldCircle->radius = 1.2f;
    shieldCollider = shieldCircle;

    particles = scene().CreateGameObject("Particles")->AddComponent<game::ParticlesLogic>();
    hub->particlesLogic = particles;
    particles->Init();
    bullets = scene().CreateGameObject("Bullets")->AddComponent<game::BulletsLogic>();
    hub->bulletsLogic = bullets;
    bullets->Init();
  }

  // An enemy with one piece per position (world), each a one-unit box tagged "Enemy".
  TestEnemy* MakeEnemy(std::vector<glm::vec2> piecePositions, int health = 5, bool prop = false) {
    // The root stays inactive until its pieces, prop flag and health are in place, so the enemy
    // never takes part half built.
    engine::GameObject* root = scene().CreateGameObject("Enemy", nullptr, false);
    auto* enemy = root->AddComponent<TestEnemy>();
    for (glm::vec2 pos : piecePositions) {
      engine::GameObject* piece = scene().CreateGameObject("Piece", root);
      piece->tag = "Enemy";
      piece->transform().SetPosition({pos, 0.0f});
      piece->AddComponent<engine::BoxCollider2D>()->size = {1.0f, 1.0f};
      auto* p = piece->AddComponent<game::EnemyPiece>();
      // The link is needed both ways: a hit goes from the collider to its piece and on to
      // parentEnemy, while the enemy reaches its parts through pieces, as SetPiecesHealth does.
      // That call therefore has to come after the loop.
      p->parentEnemy = enemy;
      enemy->pieces.push_back(p);
    }
    enemy->enemyData.isProp = prop;
    enemy->SetPiecesHealth(health);
    root->SetActive(true);
    return enemy;
  }

  engine::Collider2D* ColliderOf(const TestEnemy* enemy, size_t piece = 0) {
    return enemy->pieces[piece]->GetComponent<engine::Collider2D>();
  }

  MainBullet* Shoot(MainBulletType type, glm::vec2 from, glm::vec2 dir,
                    engine::GameObject* shooter = nullptr) {
    // A plain bullet only starts to fly here. A beam makes its cast during this call, so its hits,
    // its end point and madeDamage can be read as soon as it returns, without a step.
    MainBullet* b = bullets->Shoot(from, dir, shooter, type, false);
    EXPECT_NE(b, nullptr);
    return b;
  }

  // Returns a copy in firing order, since new bullets join activeBullets at the back. With two
  // reflected shots, index 0 is therefore the one fired first.
  std::vector<MainBullet*> Active(MainBulletType type) const {
    std::vector<MainBullet*> out;
    for (MainBullet* b : bullets->activeBullets)
      if (b->type == type) out.push_back(b);
    return out;
  }

  // Effects of a template on screen right now.
  int Shown(engine::GameObject* particleTemplate) const {
    // Finished effects stay as inactive children of the particles object, so being a child is not
    // enough: the template must match and the object must be active.
    int n = 0;
    for (engine::Transform* child : particles->transform()->children()) {
      auto* e = child->gameObject()->GetComponent<game::ParticleElement>();
      if (e && e->sourceTemplate == particleTemplate && child->gameObject()->activeSelf()) ++n;
    }
    return n;
  }

  static glm::vec2 Pos(const engine::GameObject* g) {
    const glm::vec3 p = g->transform().position();
    return {p.x, p.y};
  }

  void RaiseShield() { ship->shield->SetActive(true); }

  // Hides the effects without discarding them, so that a case in a loop counts only what it set
  // off itself.
  void ClearEffects() {
    for (engine::Transform* child : particles->transform()->children())
      child->gameObject()->SetActive(false);
  }

  // As a member it is built before the constructor's body runs, so it already exists when the body
  // adds the first colliders.
  engine::Physics2D physics{engine};
  std::shared_ptr<game::ConfigLevel> config;
  std::shared_ptr<game::ConfigUI> ui;
  std::shared_ptr<game::MatchData> match;
  game::LevelHub* hub = nullptr;
  game::LevelLogic* logic = nullptr;
  game::MainStage* stage = nullptr;
  engine::GameObject* shipObject = nullptr;
  game::MainShip* ship = nullptr;
  engine::GameObject* hull = nullptr;
  engine::Collider2D* shieldCollider = nullptr;
  game::ParticlesLogic* particles = nullptr;
  game::BulletsLogic* bullets = nullptr;
};

// Listed in the order of the enum's values, which also index the bullet stacks.
constexpr MainBulletType kAllTypes[] = {T::ENEMY_BULLET,    T::ENEMY_BULLET_SMALL,
                                        T::TELEPORTER,      T::CHARGER,
                                        T::FRIENDLY_BULLET, T::FRIENDLY_BULLET_SMALL,
                                        T::SHIP1,           T::SHIP2,
                                        T::LASER1,          T::LASER2};

// The sets nest: the ship's four types belong to the friendly ones. The effect set is the friendly
// set without the small bullet, and the bounce set is the effect set plus ENEMY_BULLET and
// CHARGER. A new type needs a decision for each of the four.
TEST(MainBulletTypes, TheFourSetsOfTypes) {
  struct Case {
    MainBulletType type;
    bool friendly, ship, bounce, effect;
  } cases[] = {
      {T::ENEMY_BULLET, false, false, true, false},
      {T::ENEMY_BULLET_SMALL, false, false, false, false},
      {T::TELEPORTER, false, false, false, false},
      {T::CHARGER, false, false, true, false},
      {T::FRIENDLY_BULLET, true, false, true, true},
      {T::FRIENDLY_BULLET_SMALL, true, false, false, false},
      {T::SHIP1, true, true, true, true},
      {T::SHIP2, true, true, true, true},
      {T::LASER1, true, true, true, true},
      {T::LASER2, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A bare bullet with no game object or config is enough, because the four answers depend on
    // the type alone.
    MainBullet b;
    b.type = c.type;
    EXPECT_EQ(b.IsFriendlyBullet(), c.friendly);
    EXPECT_EQ(b.IsShipBullet(), c.ship);
    EXPECT_EQ(b.IsBounceBullet(), c.bounce);
    EXPECT_EQ(b.CauseEffectBullet(), c.effect);
  }
}

TEST_F(BulletsTest, EveryShippedTemplateIsATriggerBodyOfItsOwnType) {
  const game::ConfigBullets& c = *hub->configBullets;
  // Must follow the enum's order, because the loop picks each template by the number of its type.
  // Two entries swapped here would be reported as a wrong type in the data.
  const engine::GameObject* templates[] = {
      c.enemyBullet,        c.enemySmallBullet, c.mainTelerporter, c.mainCharger, c.frienlyBullet,
      c.frienlySmallBullet, c.mainShip1,        c.mainShip2,       c.mainLaser1,  c.mainLaser2};
  for (MainBulletType type : kAllTypes) {
    const engine::GameObject* t = templates[static_cast<int>(type)];
    SCOPED_TRACE(static_cast<int>(type));
    ASSERT_NE(t, nullptr);
    const MainBullet* b = t->GetComponent<MainBullet>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, type);
    EXPECT_NE(b->rigidBody, nullptr);
    const engine::Collider2D* collider = t->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger);
    const engine::SpriteRenderer* sprite = t->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->sprite.get(), nullptr);
    // Three types are beams and must carry a MainBulletLaser with its line renderer; the other
    // seven must not, as a laser component would make them hit by a cast instead of by flight.
    const bool beam = type == T::CHARGER || type == T::LASER1 || type == T::LASER2;
    const auto* laser = dynamic_cast<const game::MainBulletLaser*>(b);
    EXPECT_EQ(laser != nullptr, beam);
    if (laser) {
      EXPECT_NE(laser->lineRenderer, nullptr);
    }
  }
}

// The expected numbers are read from the config, not repeated. Beams have no speed entry and must
// report 0: they reach their target at once and never fly.
TEST_F(BulletsTest, ShootGivesEachTypeItsDamageSpeedAndPlace) {
  const game::MainParams& p = config->mainParams;
  struct Case {
    MainBulletType type;
    int damage;
    float speed;
  } cases[] = {
      {T::ENEMY_BULLET, p.bullet_enemy_damage, p.bullet_enemy_speed},
      {T::ENEMY_BULLET_SMALL, p.bullet_enemySmall_damage, p.bullet_enemySmall_speed},
      {T::TELEPORTER, p.bullet_teleporter_damage, p.bullet_teleporter_speed},
      {T::CHARGER, p.bullet_charger_damage, 0.0f},
      {T::FRIENDLY_BULLET, p.bullet_friendly_damage, p.bullet_friendly_speed},
      {T::FRIENDLY_BULLET_SMALL, p.bullet_friendlySmall_damage, p.bullet_friendlySmall_speed},
      {T::SHIP1, p.bullet_ship1_damage, p.bullet_ship1_speed},
      {T::SHIP2, p.bullet_ship2_damage, p.bullet_ship2_speed},
      {T::LASER1, p.bullet_laser1_damage, 0.0f},
      {T::LASER2, p.bullet_laser2_damage, 0.0f},
  };
  engine::GameObject* shooter = scene().CreateGameObject("Shooter");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Aimed off to the left, away from the ship, so the beams hit nothing.
    MainBullet* b = Shoot(c.type, {3.0f, 12.0f}, {-1.0f, 0.0f}, shooter);
    EXPECT_EQ(b->type, c.type);
    EXPECT_EQ(b->damage, c.damage);
    EXPECT_FLOAT_EQ(b->speed, c.speed);
    EXPECT_EQ(b->parentObject, shooter);
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    EXPECT_EQ(b->transform()->parent(), bullets->transform());
    EXPECT_EQ(Pos(b->gameObject()), glm::vec2(3.0f, 12.0f));
    EXPECT_EQ(bullets->activeBullets.back(), b);
  }
  // All ten are still active: a shot reuses no bullet that is still flying, and none of these has
  // met anything.
  EXPECT_EQ(bullets->activeBullets.size(), std::size(cases));
}

// Each field a flight can change is made dirty before the bullet is pooled, so a reset that
// forgets one shows. A field added to the bullet that must not outlive a flight belongs in this
// list too.
TEST_F(BulletsTest, APooledBulletIsReusedByItsOwnTypeOnlyAndComesBackReset) {
  MainBullet* first = Shoot(T::SHIP1, {5.4f, 3.0f}, {0.0f, 1.0f});
  first->madeDamage = true;
  first->hitCount = 1;
  first->warpCooldown = 0.5f;
  first->SetSpeedModifier(3.0f);
  // The null is never followed; it only makes the list non-empty. An entry left over from an
  // earlier flight could make the bullet pass an enemy it has not hit yet.
  first->damagedEnemies.push_back(nullptr);
  bullets->PoolBullet(first);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(bullets->activeBullets.empty());

  // A shot of another type comes in between while the SHIP1 stack holds a bullet: it must leave
  // that one alone, or a SHIP2 shot would fly with the wrong template.
  MainBullet* other = Shoot(T::SHIP2, {5.4f, 3.0f}, {0.0f, 1.0f});
  EXPECT_NE(other, first);
  MainBullet* again = Shoot(T::SHIP1, {2.0f, 4.0f}, {1.0f, 0.0f});
  EXPECT_EQ(again, first);
  EXPECT_TRUE(bullets->bullets[static_cast<int>(T::SHIP1)].empty());
  EXPECT_FALSE(again->madeDamage);
  EXPECT_EQ(again->hitCount, 0);
  EXPECT_EQ(again->warpCooldown, 0.0f);
  EXPECT_EQ(again->speedModifier, 1.0f);
  EXPECT_TRUE(again->damagedEnemies.empty());
  // The velocity shows that the modifier was reset before it was worked out: with the old factor
  // of 3 it would be 45 instead of 15.
  EXPECT_EQ(again->rigidBody->velocity, glm::vec2(config->mainParams.bullet_ship1_speed, 0.0f));
  EXPECT_EQ((std::vector<MainBullet*>{other, again}), bullets->activeBullets);
}

TEST_F(BulletsTest, EndingTheStageDiscardsEveryBulletWithItsEffect) {
  MainBullet* a = Shoot(T::ENEMY_BULLET, {2.0f, 10.0f}, {0.0f, -1.0f});
  MainBullet* b = Shoot(T::SHIP1, {5.0f, 5.0f}, {0.0f, 1.0f});
  MainBullet* c = Shoot(T::ENEMY_BULLET, {8.0f, 10.0f}, {0.0f, -1.0f});
  // Discards bullets of two types in one call; each must land in the stack of its own type and
  // leave one absorb effect, three in all.
  bullets->PoolActiveBullets();
  EXPECT_TRUE(bullets->activeBullets.empty());
  for (MainBullet* x : {a, b, c}) EXPECT_FALSE(x->gameObject()->activeSelf());
  EXPECT_EQ(bullets->bullets[static_cast<int>(T::ENEMY_BULLET)].size(), 2u);
  EXPECT_EQ(bullets->bullets[static_cast<int>(T::SHIP1)].size(), 1u);
  EXPECT_EQ(Shown(hub->configParticles->bulletAbsorb), 3);
}

TEST_F(BulletsTest, ABulletLeavingTheScreenGoesBackSilently) {
  // The upper bound is at 20.2, so 1.2 units remain, or 0.08 s at 15 units a second.
  MainBullet* b = Shoot(T::SHIP1, {5.4f, 19.0f}, {0.0f, 1.0f});
  Step(10);  // 15 units a second: out within a few frames
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_TRUE(bullets->activeBullets.empty());
  EXPECT_EQ(bullets->bullets[static_cast<int>(T::SHIP1)].size(), 1u);
  // Leaving the screen shows no effect, unlike the end of the stage, which leaves one for each
  // bullet.
  EXPECT_EQ(Shown(hub->configParticles->bulletAbsorb), 0);
}

// A velocity is speed times the run's factor times the bullet's modifier, taken once. At factor 1
// the early bullet gets 6 and keeps it when the factor doubles; the late one gets 12.
TEST_F(BulletsTest, TheVelocityIsFixedWhenSetAndTheSpriteFacesTheFlight) {
  const float speed = config->mainParams.bullet_enemy_speed;
  MainBullet* early = Shoot(T::ENEMY_BULLET, {5.0f, 15.0f}, {0.0f, -1.0f});
  match->match_speedFactor = 2.0f;
  Step(2);
  EXPECT_EQ(early->rigidBody->velocity, glm::vec2(0.0f, -speed));
  MainBullet* late = Shoot(T::ENEMY_BULLET, {6.0f, 15.0f}, {0.0f, -1.0f});
  EXPECT_EQ(late->rigidBody->velocity, glm::vec2(0.0f, -2.0f * speed));
  // A field's factor recomputes the velocity at that moment, with the factor of the run then.
  early->SetSpeedModifier(0.5f);
  EXPECT_EQ(early->rigidBody->velocity, glm::vec2(0.0f, -speed));
  EXPECT_EQ(early->speed, speed);

  // The expected turn is the angle of the flight less 90 degrees, as the sprites point up when
  // unturned: flying left is 180 - 90 = 90, flying down is -90 - 90 = -180. A zero direction has
  // angle 0 and so gives -90.
  struct Case {
    glm::vec2 dir;
    float rotationZ;
  } cases[] = {
      {{0, 1}, 0.0f}, {{1, 0}, -90.0f}, {{-1, 0}, 90.0f}, {{0, -1}, -180.0f}, {{0, 0}, -90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y);
    early->SetVelocity(speed, c.dir);
    EXPECT_NEAR(early->transform()->localEulerAngles().z, c.rotationZ, 1e-4f);
    EXPECT_EQ(early->direction, c.dir);
  }
  // A zero direction leaves the bullet where it is.
  EXPECT_EQ(early->rigidBody->velocity, glm::vec2(0.0f));
}

// Heavy bullets come back off the shield as friendly ones from the contact point; the rest are
// swallowed. The ship's own shots pass it.
TEST_F(BulletsTest, TheShieldReflectsHeavyBulletsAndAbsorbsTheRest) {
  RaiseShield();
  engine::GameObject* enemy = scene().CreateGameObject("Shooter");
  const glm::vec2 contact{5.4f, 3.6f};
  for (MainBulletType type : kAllTypes) {
    // Each type is fired by both shooters because the shield goes by who fired, not by type: even
    // an ENEMY_BULLET passes when the ship is its shooter, and a SHIP1 bullet from an enemy is
    // thrown back.
    for (engine::GameObject* shooter : {enemy, shipObject}) {
      SCOPED_TRACE(testing::Message()
                   << static_cast<int>(type) << (shooter == enemy ? " enemy" : " ship"));
      // Clears the beams and reflected shots of the case before. The effects must be cleared after
      // this call, not before it, because discarding active bullets shows absorb effects of its
      // own.
      bullets->PoolActiveBullets();
      ClearEffects();
      // From far to the left and flying left, so the beams' own casts miss the shield.
      MainBullet* b = Shoot(type, {0.5f, 15.0f}, {-0.6f, -0.8f}, shooter);
      // Called directly with a chosen contact point, so the result does not depend on where the
      // physics step would have found the touch. True means that the bullet is used up.
      const bool consumed = b->CheckCollision(shieldCollider, contact);
      const bool ownShot = shooter == shipObject;
      const bool reflected = !ownShot && MainBullet::IsBounce(type);
      EXPECT_EQ(consumed, !ownShot);
      EXPECT_EQ(b->madeDamage, !ownShot);
      std::vector<MainBullet*> friendly = Active(T::FRIENDLY_BULLET);
      // When the type under test is FRIENDLY_BULLET, the incoming shot can itself be in the list;
      // it is taken out so that only reflected ones are counted.
      friendly.erase(std::remove(friendly.begin(), friendly.end(), b), friendly.end());
      ASSERT_EQ(friendly.size(), reflected ? 1u : 0u);
      if (reflected) {
        EXPECT_EQ(friendly[0]->parentObject, shipObject);
        EXPECT_EQ(Pos(friendly[0]->gameObject()), contact);
        // The direction is turned right round, not mirrored at the shield's surface: (-0.6, -0.8)
        // becomes (0.6, 0.8). At the top of the shield a mirror would have given (-0.6, 0.8).
        EXPECT_NEAR(friendly[0]->direction.x, 0.6f, 1e-5f);
        EXPECT_NEAR(friendly[0]->direction.y, 0.8f, 1e-5f);
      }
      EXPECT_EQ(Shown(hub->configParticles->bulletReflect), reflected ? 1 : 0);
      EXPECT_EQ(Shown(hub->configParticles->bulletAbsorb), !ownShot && !reflected ? 1 : 0);
      // Consumed plain bullets go back to their stack at once; beams wait for their time.
      const bool beam = type == T::CHARGER || type == T::LASER1 || type == T::LASER2;
      EXPECT_EQ(b->gameObject()->activeSelf(), ownShot || beam);
    }
  }
}

TEST_F(BulletsTest, ShieldRunesDoubleTheReflectionAndTurnHitsIntoAmmo) {
  RaiseShield();
  engine::GameObject* enemy = scene().CreateGameObject("Shooter");
  // The ammo is given once for a stopped bullet, also when it is reflected as two, and bullets
  // that are swallowed earn it as well.
  const float percent = config->runeParams.absorbAmmo_percent;
  struct Case {
    MainBulletType type;
    bool doubleReflect, absorbAmmo;
    size_t friendly;
    float ammo;
  } cases[] = {
      {T::ENEMY_BULLET, false, false, 1, 0.0f},
      {T::ENEMY_BULLET, true, false, 2, 0.0f},
      {T::ENEMY_BULLET, true, true, 2, percent},
      {T::ENEMY_BULLET_SMALL, true, false, 0, 0.0f},
      {T::ENEMY_BULLET_SMALL, false, true, 0, percent},
      {T::TELEPORTER, true, true, 0, percent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " double " << c.doubleReflect
                                    << " ammo " << c.absorbAmmo);
    bullets->PoolActiveBullets();
    match->rune_doubleReflect = c.doubleReflect;
    match->rune_absorbAmmo = c.absorbAmmo;
    // Put back to 1.0 for each case, so the gain of an earlier one does not add to the next.
    match->ship_ammo = 1.0f;
    MainBullet* b = Shoot(c.type, {5.4f, 9.0f}, {0.0f, -1.0f}, enemy);
    EXPECT_TRUE(b->CheckCollision(shieldCollider, {5.4f, 3.6f}));
    EXPECT_FLOAT_EQ(match->ship_ammo, 1.0f + c.ammo);
    std::vector<MainBullet*> friendly = Active(T::FRIENDLY_BULLET);
    ASSERT_EQ(friendly.size(), c.friendly);
    const float speed = config->mainParams.bullet_friendly_speed;
    if (c.friendly == 2) {
      // The second trails the first at 80 % of its speed, along the same line.
      EXPECT_EQ(friendly[0]->rigidBody->velocity, glm::vec2(0.0f, speed));
      EXPECT_FLOAT_EQ(friendly[1]->speed, 0.8f * speed);
      EXPECT_FLOAT_EQ(friendly[1]->rigidBody->velocity.y, 0.8f * speed);
      // Both start at the same point and only the speeds, 12 and 9.6, draw them apart, by 2.4
      // units for each second of flight.
      EXPECT_EQ(Pos(friendly[1]->gameObject()), Pos(friendly[0]->gameObject()));
    }
  }
}

// An enemy's shot coming down onto the raised shield, through the physics step: it flies back
// up as a friendly shot and the ship takes nothing.
TEST_F(BulletsTest, AnEnemyShotFlyingIntoTheShieldComesBackUp) {
  RaiseShield();
  engine::GameObject* enemy = scene().CreateGameObject("Shooter");
  MainBullet* b = Shoot(T::ENEMY_BULLET, {5.4f, 8.0f}, {0.0f, -1.0f}, enemy);
  // The shot has 4.4 units to the top of the shield and covers them at 6 a second, in about 0.73
  // s; the rest of the steps lets the reflected shot climb clear of the shield.
  Step(40);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(match->ship_health, 5);
  std::vector<MainBullet*> friendly = Active(T::FRIENDLY_BULLET);
  ASSERT_EQ(friendly.size(), 1u);
  EXPECT_GT(Pos(friendly[0]->gameObject()).y, 4.0f);
  EXPECT_GT(friendly[0]->rigidBody->velocity.y, 0.0f);
}

// The two cases that spare the ship with the shield down do so for different reasons: one has an
// enemy's type but the ship as its shooter, the other an enemy as its shooter but a friendly type.
TEST_F(BulletsTest, EnemyShotsHurtTheShipOnlyWithTheShieldDown) {
  struct Case {
    const char* name;
    MainBulletType type;
    bool shield;
    bool shipShoots;
    int health;
  } cases[] = {
      {"shield down", T::ENEMY_BULLET_SMALL, false, false,
       5 - config->mainParams.bullet_enemySmall_damage},
      {"shield up", T::ENEMY_BULLET_SMALL, true, false, 5},
      {"the ship's own", T::ENEMY_BULLET, false, true, 5},
      {"friendly", T::FRIENDLY_BULLET, false, false, 5},
  };
  engine::GameObject* enemy = scene().CreateGameObject("Shooter");
  engine::Collider2D* hullCollider = hull->GetComponent<engine::Collider2D>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match->ship_health = 5;
    // Cleared so that a hit in an earlier case cannot protect the ship in a later one and hide
    // damage.
    match->match_invincibleTime = 0.0f;
    ship->shield->SetActive(c.shield);
    MainBullet* b = Shoot(c.type, {5.4f, 9.0f}, {0.0f, -1.0f}, c.shipShoots ? shipObject : enemy);
    const bool hurt = c.health != 5;
    // With the shield up the hull does not use the bullet up either: it flies on, and dealing with
    // it is left to the contact with the shield.
    EXPECT_EQ(b->CheckCollision(hullCollider, Pos(hull)), hurt);
    EXPECT_EQ(b->gameObject()->activeSelf(), !hurt);
    EXPECT_EQ(match->ship_health, c.health);
  }
}

TEST_F(BulletsTest, NoContactCountsWhileTheStageIsDownOrOnceABulletIsSpent) {
  TestEnemy* enemy = MakeEnemy({{5.4f, 10.0f}});
  RaiseShield();
  // One obstacle at a time: first fresh bullets with the stage down, then spent bullets with the
  // stage running. Either alone has to stop all three kinds of contact: enemy, shield and hull.
  for (bool started : {false, true}) {
    SCOPED_TRACE(started ? "spent bullet" : "stage not started");
    stage->stageData->stageStarted = started;
    MainBullet* b = Shoot(T::SHIP1, {5.4f, 3.0f}, {0.0f, 1.0f});
    b->madeDamage = started;
    MainBullet* e = Shoot(T::ENEMY_BULLET, {5.4f, 9.0f}, {0.0f, -1.0f}, enemy->gameObject());
    e->madeDamage = started;
    EXPECT_FALSE(b->CheckCollision(ColliderOf(enemy), {5.4f, 10.0f}));
    EXPECT_FALSE(e->CheckCollision(shieldCollider, {5.4f, 3.6f}));
    EXPECT_FALSE(e->CheckCollision(hull->GetComponent<engine::Collider2D>(), Pos(hull)));
  }
  // Checked after both rounds, so a single hit, lost health point or reflected shot in either of
  // them fails.
  EXPECT_EQ(enemy->hits, 0);
  EXPECT_EQ(match->ship_health, 5);
  EXPECT_TRUE(Active(T::FRIENDLY_BULLET).empty());
}

TEST_F(BulletsTest, AFriendlyBulletFliesOnWhereItCannotHit) {
  TestEnemy* target = MakeEnemy({{5.4f, 10.0f}});
  TestEnemy* dead = MakeEnemy({{5.4f, 12.0f}});
  // Destroyed by its health alone; the object and its collider stay active, so the bullet has to
  // look at the piece's health and not rely on the collider being gone.
  dead->pieces[0]->health = 0;
  TestEnemy* shooter = MakeEnemy({{5.4f, 14.0f}});
  // A piece with its collider on a child of its own: the hit finds the piece above.
  engine::GameObject* hitbox = scene().CreateGameObject("Hitbox", target->pieces[0]->gameObject());
  hitbox->tag = "Enemy";
  engine::Collider2D* childCollider = hitbox->AddComponent<engine::CircleCollider2D>();
  // Tagged as an enemy but with no piece on it or above it: the tag alone must not use up the
  // bullet.
  engine::GameObject* loose = scene().CreateGameObject("Loose");
  loose->tag = "Enemy";
  engine::Collider2D* noPiece = loose->AddComponent<engine::CircleCollider2D>();
  engine::GameObject* wall = scene().CreateGameObject("Wall");
  engine::Collider2D* untagged = wall->AddComponent<engine::BoxCollider2D>();

  struct Case {
    const char* name;
    engine::Collider2D* collider;
    bool consumed;
    int health;  // of the target's piece afterwards
  } cases[] = {
      {"a live piece", ColliderOf(target), true, 5 - config->mainParams.bullet_friendly_damage},
      {"a collider below the piece", childCollider, true,
       5 - config->mainParams.bullet_friendly_damage},
      {"a destroyed piece", ColliderOf(dead), false, 5},
      {"its own shooter", ColliderOf(shooter), false, 5},
      {"an Enemy tag without a piece", noPiece, false, 5},
      {"an untagged collider", untagged, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The friendly damage of 5 takes a piece from 5 to exactly 0, so the target needs its health
    // back or the second case would meet a destroyed piece.
    target->SetPiecesHealth(5);
    MainBullet* b = Shoot(T::FRIENDLY_BULLET, {5.4f, 3.0f}, {0.0f, 1.0f}, shooter->gameObject());
    EXPECT_EQ(b->CheckCollision(c.collider, Pos(b->gameObject())), c.consumed);
    EXPECT_EQ(b->gameObject()->activeSelf(), !c.consumed);
    EXPECT_EQ(target->pieces[0]->health, c.health);
    EXPECT_EQ(shooter->pieces[0]->health, 5);
    bullets->PoolActiveBullets();
  }
}

// Enemy A has two pieces one above the other, enemy B stands above both and enemy C above B. A
// shot from below meets A's lower piece, A's upper piece, B, then C, which it never reaches.
TEST_F(BulletsTest, TheDoubleHitPassesOneOrdinaryEnemyAndNeverHitsItTwice) {
  // With the rune the bullet remembers the enemy it has hit. It then ignores A's upper piece,
  // although that is a separate collider, and is used up at B. Without the rune, with a small
  // friendly shot or at a prop, the first hit ends it.
  struct Case {
    const char* name;
    MainBulletType type;
    bool rune;
    bool propA;
    int hitsLowerA, hitsUpperA, hitsB;
  } cases[] = {
      {"no rune", T::SHIP1, false, false, 1, 0, 0},
      {"ship shot", T::SHIP1, true, false, 1, 0, 1},
      {"charged shot", T::SHIP2, true, false, 1, 0, 1},
      {"reflected shot", T::FRIENDLY_BULLET, true, false, 1, 0, 1},
      {"small friendly shot", T::FRIENDLY_BULLET_SMALL, true, false, 1, 0, 0},
      {"a prop stops it", T::SHIP1, true, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match->rune_doubleHit = c.rune;
    // Health of 20 is more than any of these shots takes, so no piece is destroyed and the lost
    // health divided by the damage gives the number of hits.
    TestEnemy* a = MakeEnemy({{5.4f, 8.0f}, {5.4f, 9.5f}}, 20, c.propA);
    TestEnemy* b = MakeEnemy({{5.4f, 12.0f}}, 20);
    TestEnemy* last = MakeEnemy({{5.4f, 15.0f}}, 20);
    MainBullet* shot = Shoot(c.type, {5.4f, 4.0f}, {0.0f, 1.0f}, shipObject);
    Step(45);
    // The shot is back in its stack by now, but keeps its damage until it is fired again.
    const int damage = shot->damage;
    EXPECT_EQ(20 - a->pieces[0]->health, c.hitsLowerA * damage);
    EXPECT_EQ(20 - a->pieces[1]->health, c.hitsUpperA * damage);
    EXPECT_EQ(20 - b->pieces[0]->health, c.hitsB * damage);
    EXPECT_EQ(last->hits, 0);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    // The next case builds its enemies at the same places, so these must be out of the shot's way
    // first.
    for (TestEnemy* e : {a, b, last}) e->gameObject()->SetActive(false);
  }
}

// An ordinary enemy is not even asked: its hit count stays 0. A prop is asked, and its answer
// decides: false counts as a hit but lets the bullet fly on. The shooter is passed over before
// that, even when it is a prop.
TEST_F(BulletsTest, EnemyShotsPassEnemiesAndStopOnlyAtPropsThatTakeTheHit) {
  struct Case {
    const char* name;
    bool prop;
    std::optional<bool> result;
    bool ownShooter;
    bool consumed;
    int hits;
  } cases[] = {
      {"an ordinary enemy", false, std::nullopt, false, false, 0},
      {"a prop taking the hit", true, std::nullopt, false, true, 1},
      {"a prop letting it through", true, false, false, false, 1},
      {"the prop that fired it", true, std::nullopt, true, false, 0},
  };
  engine::GameObject* other = scene().CreateGameObject("Shooter");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnemy* target = MakeEnemy({{5.4f, 8.0f}}, 5, c.prop);
    target->forcedResult = c.result;
    MainBullet* b = Shoot(T::ENEMY_BULLET, {5.4f, 12.0f}, {0.0f, -1.0f},
                          c.ownShooter ? target->gameObject() : other);
    EXPECT_EQ(b->CheckCollision(ColliderOf(target), {5.4f, 8.5f}), c.consumed);
    EXPECT_EQ(target->hits, c.hits);
    EXPECT_EQ(b->gameObject()->activeSelf(), !c.consumed);
    target->gameObject()->SetActive(false);
    bullets->PoolActiveBullets();
  }
}

// A hit that ends the stage (the rune, the boss) discards every bullet, the hitting one too;
// its own return must not put it in its stack a second time.
TEST_F(BulletsTest, ABulletWhoseHitEndsTheStageGoesBackOnce) {
  TestEnemy* rune = MakeEnemy({{5.4f, 8.0f}});
  // Stands in for a hit that ends the stage: the pooling happens inside TakeDamage, before
  // CheckCollision has come to pooling the bullet itself.
  rune->onHit = [this] { bullets->PoolActiveBullets(); };
  MainBullet* b = Shoot(T::SHIP1, {5.4f, 3.0f}, {0.0f, 1.0f}, shipObject);
  EXPECT_TRUE(b->CheckCollision(ColliderOf(rune), {5.4f, 7.5f}));
  EXPECT_EQ(bullets->bullets[static_cast<int>(T::SHIP1)].size(), 1u);
  // If the bullet were in its stack twice, these two shots would get the same object, and the
  // second would pull the first out of its flight.
  MainBullet* first = Shoot(T::SHIP1, {5.4f, 3.0f}, {0.0f, 1.0f});
  MainBullet* second = Shoot(T::SHIP1, {5.4f, 3.0f}, {0.0f, 1.0f});
  EXPECT_NE(first, second);
}

TEST_F(BulletsTest, TheTeleporterShotHopsTowardsTheShipUntilItIsClose) {
  struct Case {
    float speedFactor, speedModifier;
    // Worked out from a fixed step of 0.02 s: 0.75 / 0.02 = 37.5, so the 38th step. At double
    // speed it is 18.75, so the 19th, and with the modifier of 0.8 it is 46.875, so the 47th.
    int stepsPerHop;  // the first step past 0.75 s of scaled time
  } cases[] = {{1.0f, 1.0f, 38}, {2.0f, 1.0f, 19}, {1.0f, 0.8f, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speedFactor << " x " << c.speedModifier);
    match->match_speedFactor = c.speedFactor;
    // Straight above the ship, 4 units away, holding still: only hops move it.
    MainBullet* b = Shoot(T::TELEPORTER, {5.4f, 6.4f}, {0.0f, 0.0f});
    b->SetSpeedModifier(c.speedModifier);
    // Calls the bullet's own FixedUpdate without a physics step, so the count of steps is exact
    // and nothing but a hop can change the position.
    auto run = [b](int steps) {
      for (int i = 0; i < steps; ++i) b->FixedUpdate();
    };
    // Stops one step short to prove that the hop is not early; the single step after it must then
    // move the bullet one whole unit, from 6.4 to 5.4.
    run(c.stepsPerHop - 1);
    EXPECT_FLOAT_EQ(Pos(b->gameObject()).y, 6.4f);
    run(1);
    EXPECT_FLOAT_EQ(Pos(b->gameObject()).y, 5.4f);
    // The time starts again from zero and does not carry over what went past 0.75 s, so the second
    // hop takes as many steps as the first.
    EXPECT_EQ(b->warpCooldown, 0.0f);
    run(c.stepsPerHop);
    EXPECT_FLOAT_EQ(Pos(b->gameObject()).y, 4.4f);
    // 2 units from the ship now: it waits there.
    run(5 * c.stepsPerHop);
    EXPECT_FLOAT_EQ(Pos(b->gameObject()).y, 4.4f);
    EXPECT_FLOAT_EQ(Pos(b->gameObject()).x, 5.4f);
    bullets->PoolActiveBullets();
  }
}

TEST_F(BulletsTest, AShipBeamEndsAtTheHeightOfWhatItHits) {
  struct Case {
    const char* name;
    bool rune;
    bool enemies;
    float endY;
    int hitsA, hitsB;
  } cases[] = {
      {"first enemy", false, true, 8.0f, 1, 0},
      {"through one with the double hit", true, true, 12.0f, 1, 1},
      {"nothing in the way", false, false, 23.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match->rune_doubleHit = c.rune;
    TestEnemy* a = MakeEnemy({{5.4f, 8.0f}}, 20);
    TestEnemy* b = MakeEnemy({{5.4f, 12.0f}}, 20);
    // The case with nothing in the way switches off both enemies, so its health checks still have
    // pieces to read and must find all 20 points.
    for (TestEnemy* e : {a, b}) e->gameObject()->SetActive(c.enemies);
    auto* beam = dynamic_cast<game::MainBulletLaser*>(
        Shoot(T::LASER1, {5.4f, 3.0f}, {0.0f, 1.0f}, shipObject));
    ASSERT_NE(beam, nullptr);
    ASSERT_EQ(beam->lineRenderer->positionCount(), 2);
    EXPECT_EQ(beam->lineRenderer->GetPosition(0), glm::vec3(5.4f, 3.0f, 0.0f));
    const glm::vec3 end = beam->lineRenderer->GetPosition(1);
    EXPECT_FLOAT_EQ(end.x, 5.4f);
    EXPECT_NEAR(end.y, c.endY, 1e-4f);
    EXPECT_EQ(20 - a->pieces[0]->health, c.hitsA * beam->damage);
    EXPECT_EQ(20 - b->pieces[0]->health, c.hitsB * beam->damage);
    a->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
    bullets->PoolActiveBullets();
  }
}

// The direction has length 1, so the box's centre is at (6.2, 8.6). The beam comes in through the
// lower face, at y 8.1; its half width of 0.075 touches earlier, near y 8.025. That is 0.575 below
// the centre, the larger of the two offsets checked at the end.
TEST_F(BulletsTest, ASlantedBeamEndsWhereItTouchesTheCollider) {
  const glm::vec2 start{2.0f, 3.0f};
  const glm::vec2 dir{0.6f, 0.8f};
  const glm::vec2 centre = start + 7.0f * dir;
  TestEnemy* target = MakeEnemy({centre}, 20);
  auto* beam = dynamic_cast<game::MainBulletLaser*>(Shoot(T::LASER2, start, dir, shipObject));
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(target->hits, 1);
  const glm::vec3 end = beam->lineRenderer->GetPosition(1);
  const float length = glm::length(glm::vec2(end) - start);
  // Shorter than the way to the centre: a slanted beam must stop at the near side of the box.
  EXPECT_LT(length, 7.0f);
  // On the box's edge, give or take the beam's own half width.
  EXPECT_LE(std::abs(end.x - centre.x), 0.5f + 0.08f);
  EXPECT_LE(std::abs(end.y - centre.y), 0.5f + 0.08f);
  EXPECT_NEAR(std::max(std::abs(end.x - centre.x), std::abs(end.y - centre.y)), 0.5f + 0.075f,
              0.02f);
}

TEST_F(BulletsTest, ABeamStaysForATenthOfASecondScaledWhateverItHit) {
  TestEnemy* target = MakeEnemy({{5.4f, 8.0f}}, 20);
  struct Case {
    float speedFactor;
    // A tenth of a second is 5 steps of 0.02 s, or 10 at half speed. The checks stand one step to
    // either side, so rounding on the very step of the change does not matter.
    int stepsAlive, stepsGone;
  } cases[] = {{1.0f, 4, 6}, {0.5f, 9, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedFactor);
    match->match_speedFactor = c.speedFactor;
    MainBullet* beam = Shoot(T::LASER1, {5.4f, 3.0f}, {0.0f, 1.0f}, shipObject);
    // Set by the hit at firing. A spent beam must still stay for its full time, as the line would
    // otherwise vanish before it is seen.
    EXPECT_TRUE(beam->madeDamage);
    for (int i = 0; i < c.stepsAlive; ++i) beam->FixedUpdate();
    EXPECT_TRUE(beam->gameObject()->activeSelf());
    EXPECT_EQ(bullets->activeBullets.size(), 1u);
    for (int i = c.stepsAlive; i < c.stepsGone; ++i) beam->FixedUpdate();
    EXPECT_FALSE(beam->gameObject()->activeSelf());
    EXPECT_TRUE(bullets->activeBullets.empty());
  }
  // One hit for each of the two beams: the steps in which a beam stays visible do not hurt again.
  // Two hits of 9 leave 2 of the 20 health points, so the piece is still alive for the second.
  EXPECT_EQ(target->hits, 2);
}

TEST_F(BulletsTest, TheChargersBeamHurtsTheShipUnlessTheShieldThrowsItBack) {
  TestEnemy* charger = MakeEnemy({{5.4f, 14.0f}});
  // The unshielded round goes first and takes 4 of the 5 health points. With the shield up the
  // same beam costs nothing and comes back as one FRIENDLY_BULLET, a flying shot and not a beam.
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield ? "shield up" : "shield down");
    match->ship_health = 5;
    ship->shield->SetActive(shield);
    auto* beam = dynamic_cast<game::MainBulletLaser*>(
        Shoot(T::CHARGER, {5.4f, 13.0f}, {0.0f, -1.0f}, charger->gameObject()));
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->madeDamage);
    // Down to the ship, whose hull and shield both stand at its centre.
    EXPECT_NEAR(beam->lineRenderer->GetPosition(1).y, 2.4f, 1e-4f);
    EXPECT_EQ(match->ship_health, shield ? 5 : 5 - config->mainParams.bullet_charger_damage);
    EXPECT_EQ(Active(T::FRIENDLY_BULLET).size(), shield ? 1u : 0u);
    bullets->PoolActiveBullets();
  }
}

TEST_F(BulletsTest, ATemplateOfTheWrongTypeStopsTheStartUp) {
  // Works on a copy, so the templates stay the shipped ones and only the slot changed below is
  // wrong.
  auto broken = std::make_shared<game::ConfigBullets>(*hub->configBullets);
  // A valid template in the wrong slot: it loads without complaint, and only comparing its type
  // with its place, 7 against 6, can find it.
  broken->mainShip1 = broken->mainShip2;
  hub->configBullets.Set(broken, "bullets");
  try {
    bullets->Init();
    // Without this a quiet Init would pass the test, as the checks in the catch block would never
    // run.
    FAIL() << "no error";
  } catch (const engine::DataError& e) {
    // Only the end of the message is compared, since the path before data/ depends on where the
    // tests run. It must name the file, the field and both types.
    EXPECT_THAT(e.what(),
                testing::EndsWith("data/config/bullets.json: /mainShip1: expected a MainBullet of "
                                  "type 6, found 7"));
  }
  // An empty slot must stop Init as well, at start-up and not at the first shot of that type.
  broken->mainShip1 = nullptr;
  EXPECT_THROW(bullets->Init(), engine::DataError);
}

}  // namespace
