#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "engine/data/PrefabLibrary.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/config/ConfigBullets.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/MainEnemy.h"
#include "game/enemies/kinds/MainEnemy_Boss.h"
#include "game/enemies/kinds/MainEnemy_Cannon.h"
#include "game/enemies/kinds/MainEnemy_Catapult.h"
#include "game/enemies/kinds/MainEnemy_Charger.h"
#include "game/enemies/kinds/MainEnemy_FieldDown.h"
#include "game/enemies/kinds/MainEnemy_FieldUp.h"
#include "game/enemies/kinds/MainEnemy_Heavy.h"
#include "game/enemies/kinds/MainEnemy_Light.h"
#include "game/enemies/kinds/MainEnemy_Medium.h"
#include "game/enemies/kinds/MainEnemy_Portal.h"
#include "game/enemies/kinds/MainEnemy_Reflector.h"
#include "game/enemies/kinds/MainEnemy_Rock.h"
#include "game/enemies/kinds/MainEnemy_Rubber.h"
#include "game/enemies/kinds/MainEnemy_Rune.h"
#include "game/enemies/kinds/MainEnemy_Scout.h"
#include "game/enemies/kinds/MainEnemy_Spinner.h"
#include "game/enemies/kinds/MainEnemy_Splitter.h"
#include "game/enemies/kinds/MainEnemy_Star.h"
#include "game/enemies/kinds/MainEnemy_Static.h"
#include "game/enemies/kinds/MainEnemy_Teleporter.h"
#include "game/enemies/kinds/MainEnemy_Wall.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/main/MainBulletLaser.h"
#include "game/main/MainShip.h"
#include "game/main/MainStage.h"
#include "game/stages/EnemyPath.h"
#include "game/stages/StageData.h"

namespace gametest {

// A main stage that only notes how it was told to end.
class EndingMainStage : public game::MainStage {
 public:
  std::vector<bool> endings;
  void ForceEndStage(bool victory) override { endings.push_back(victory); }
};

// The main stage's combat in miniature: a balance record made here, the real bullet pools with
// small bullet templates, a started main stage with its ship at the bottom centre, and enemy
// templates built in code (pieces with colliders tagged "Enemy", a barrel).
class KindFixture : public GameFixture {
 protected:
  static constexpr float kBulletSpeed = 6.0f;
  static constexpr int kHealth = 3;

  KindFixture() {
    config = std::make_shared<game::ConfigLevel>();
    game::MainParams& p = config->mainParams;
    p.bullet_enemy_damage = p.bullet_enemySmall_damage = p.bullet_friendly_damage =
        p.bullet_friendlySmall_damage = p.bullet_charger_damage = p.bullet_teleporter_damage =
            p.bullet_ship1_damage = p.bullet_ship2_damage = p.bullet_laser1_damage =
                p.bullet_laser2_damage = 1;
    p.bullet_enemy_speed = p.bullet_enemySmall_speed = p.bullet_friendly_speed =
        p.bullet_friendlySmall_speed = p.bullet_teleporter_speed = p.bullet_ship1_speed =
            p.bullet_ship2_speed = kBulletSpeed;
    for (game::EnemyData& record : p.enemyRecords) {
      game::EnemyData* d = &record;
      d->health = kHealth;
      d->speed = 2.0f;
      d->shotCooldown = 100.0f;  // no shot on its own unless a test asks for one
    }
    hub = MakeHub(config);
    ui = std::make_shared<game::ConfigUI>();
    ui->screenWidth = ui->screenOutsideMaxX = 10.8f;
    ui->screenHeight = ui->screenOutsideMaxY = 19.2f;
    hub->configUI.Set(ui, "test");

    logic = MakeRunController(hub);
    match = logic->matchData;
    match->tutorialData->firstLevelCompleted = true;

    // Switched off: only its record and its ship take part.
    stage = scene().CreateGameObject("MainStage", nullptr, false)->AddComponent<EndingMainStage>();
    stage->stageData = std::make_unique<game::StageData>();
    stage->stageData->stageStarted = true;
    engine::GameObject* shipObject = scene().CreateGameObject("Ship", nullptr, false);
    shipObject->transform().SetPosition({5.4f, 2.4f, 0.0f});
    stage->mainShip = shipObject->AddComponent<game::MainShip>();
    stage->ship = stage->mainShip;
    logic->mainStage = stage;

    bulletsConfig = std::make_shared<game::ConfigBullets>();
    bulletsConfig->enemyBullet = BulletTemplate("enemy", game::MainBulletType::ENEMY_BULLET);
    bulletsConfig->enemySmallBullet =
        BulletTemplate("enemySmall", game::MainBulletType::ENEMY_BULLET_SMALL);
    bulletsConfig->mainTelerporter = BulletTemplate("teleporter", game::MainBulletType::TELEPORTER);
    bulletsConfig->mainCharger = BulletTemplate("charger", game::MainBulletType::CHARGER, true);
    bulletsConfig->frienlyBullet =
        BulletTemplate("friendly", game::MainBulletType::FRIENDLY_BULLET);
    bulletsConfig->frienlySmallBullet =
        BulletTemplate("friendlySmall", game::MainBulletType::FRIENDLY_BULLET_SMALL);
    bulletsConfig->mainShip1 = BulletTemplate("ship1", game::MainBulletType::SHIP1);
    bulletsConfig->mainShip2 = BulletTemplate("ship2", game::MainBulletType::SHIP2);
    bulletsConfig->mainLaser1 = BulletTemplate("laser1", game::MainBulletType::LASER1, true);
    bulletsConfig->mainLaser2 = BulletTemplate("laser2", game::MainBulletType::LASER2, true);
    hub->configBullets.Set(bulletsConfig, "test");
    bullets = scene().CreateGameObject("Bullets")->AddComponent<game::BulletsLogic>();
    hub->bulletsLogic = bullets;
    bullets->Init();
    scene().Activate();
  }

  engine::GameObject* BulletTemplate(const std::string& name, game::MainBulletType type,
                                     bool beam = false) {
    engine::GameObject* t = catalog.prefabs().Create("test/bullet_" + name);
    auto* body = t->AddComponent<engine::Rigidbody2D>();
    t->AddComponent<engine::CircleCollider2D>()->radius = 0.1f;
    game::MainBullet* bullet =
        beam ? t->AddComponent<game::MainBulletLaser>() : t->AddComponent<game::MainBullet>();
    bullet->type = type;
    bullet->rigidBody = body;
    return t;
  }

  // An enemy of the kind at pos (world), with pieces side by side 0.6 units apart, each a
  // 0.5-unit box tagged "Enemy", and a barrel 0.5 below its centre; reset, and on its path if
  // it has one.
  template <class T>
  T* MakeEnemy(game::EnemyType type, glm::vec2 pos, int pieceCount = 1,
               const game::EnemyPath* path = nullptr) {
    engine::GameObject* root = scene().CreateGameObject(Name(type), nullptr, false);
    root->transform().SetPosition({pos, 0.0f});
    T* enemy = root->AddComponent<T>();
    enemy->type = type;
    for (int i = 0; i < pieceCount; ++i) {
      engine::GameObject* piece = scene().CreateGameObject("Piece" + std::to_string(i), root);
      piece->tag = "Enemy";
      piece->transform().SetLocalPosition(
          {(static_cast<float>(i) - 0.5f * static_cast<float>(pieceCount - 1)) * 0.6f, 0.0f, 0.0f});
      piece->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 0.5f};
      auto* p = piece->AddComponent<game::EnemyPiece>();
      p->parentEnemy = enemy;
      enemy->pieces.push_back(p);
    }
    enemy->barrel = scene().CreateGameObject("Barrel", root);
    enemy->barrel->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    enemy->mainStage = stage;
    enemy->parentStage = stage;
    root->SetActive(true);
    enemy->SetPath(path, false);
    enemy->ResetEnemy();
    // Facing its own spot it does not turn, so an unmoving enemy's barrel stays put.
    enemy->lookTowards = Pos(root);
    return enemy;
  }

  // The kind's own class for a main-stage type.
  game::MainEnemy* MakeKind(game::EnemyType type, glm::vec2 pos, int pieceCount = 1,
                            const game::EnemyPath* path = nullptr) {
    switch (type) {
      case game::EnemyType::MAIN_LIGHT:
        return MakeEnemy<game::MainEnemy_Light>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_MEDIUM:
        return MakeEnemy<game::MainEnemy_Medium>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_HEAVY:
        return MakeEnemy<game::MainEnemy_Heavy>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_STATIC:
        return MakeEnemy<game::MainEnemy_Static>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_CATAPULT:
        return MakeEnemy<game::MainEnemy_Catapult>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_SPINNER:
        return MakeEnemy<game::MainEnemy_Spinner>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_CHARGER:
        return MakeEnemy<game::MainEnemy_Charger>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_TELEPORTER:
        return MakeEnemy<game::MainEnemy_Teleporter>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_REFLECTOR:
        return MakeEnemy<game::MainEnemy_Reflector>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_SCOUT:
        return MakeEnemy<game::MainEnemy_Scout>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_BOSS:
        return MakeEnemy<game::MainEnemy_Boss>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_RUNE:
        return MakeEnemy<game::MainEnemy_Rune>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_STAR:
        return MakeEnemy<game::MainEnemy_Star>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_CANNON:
        return MakeEnemy<game::MainEnemy_Cannon>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_PORTAL:
        return MakeEnemy<game::MainEnemy_Portal>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_SPLITTER:
        return MakeEnemy<game::MainEnemy_Splitter>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_RUBBER:
        return MakeEnemy<game::MainEnemy_Rubber>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_ROCK:
        return MakeEnemy<game::MainEnemy_Rock>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_WALL:
        return MakeEnemy<game::MainEnemy_Wall>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_FIELDUP:
        return MakeEnemy<game::MainEnemy_FieldUp>(type, pos, pieceCount, path);
      case game::EnemyType::MAIN_FIELDDOWN:
        return MakeEnemy<game::MainEnemy_FieldDown>(type, pos, pieceCount, path);
      default:
        ADD_FAILURE() << "not a main-stage kind: " << static_cast<int>(type);
        return nullptr;
    }
  }

  // A path from world points, each waiting w seconds.
  static game::EnemyPath WorldPath(std::initializer_list<glm::vec3> pointsAndWaits) {
    game::EnemyPath path;
    path.pathType = game::EnemyPathType::STATIC;
    for (const glm::vec3& q : pointsAndWaits) {
      game::EnemyPathPoint point;
      point.p = {q.x - 5.4f, q.y};  // paths are drawn around the playfield's centre
      point.w = q.z;
      path.points.push_back(point);
    }
    return path;
  }

  // Fires one bullet of the type, as if the ship or another enemy had.
  game::MainBullet* Fire(game::MainBulletType type, glm::vec2 from, glm::vec2 dir,
                         engine::GameObject* shooter = nullptr) {
    return bullets->Shoot(from, dir, shooter ? shooter : stage->ship->gameObject(), type, false);
  }

  // Bullets of the type made so far, in flight or back in their pool; beams leave play within
  // a tenth of a second, so this is how a test sees that one was fired.
  int Made(game::MainBulletType type) const {
    int n = static_cast<int>(bullets->bullets[static_cast<size_t>(type)].size());
    for (const game::MainBullet* b : bullets->activeBullets)
      if (b->type == type) ++n;
    return n;
  }

  // Bullets in flight fired by the shooter, in firing order.
  std::vector<game::MainBullet*> FiredBy(const engine::GameObject* shooter) const {
    std::vector<game::MainBullet*> out;
    for (game::MainBullet* b : bullets->activeBullets)
      if (b->parentObject == shooter) out.push_back(b);
    return out;
  }

  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }

  static glm::vec2 Pos(const engine::GameObject* o) {
    const glm::vec3 p = o->transform().position();
    return {p.x, p.y};
  }
  static glm::vec2 AngleDir(float radians) { return {std::cos(radians), std::sin(radians)}; }
  static int Health(const game::EnemyBase* e, size_t piece = 0) { return e->pieces[piece]->health; }

  // First of the members, so bodies and colliders made below find it.
  engine::Physics2D physics{engine};
  std::shared_ptr<game::ConfigLevel> config;
  std::shared_ptr<game::ConfigUI> ui;
  std::shared_ptr<game::ConfigBullets> bulletsConfig;
  std::shared_ptr<game::MatchData> match;
  game::LevelHub* hub = nullptr;
  game::LevelLogic* logic = nullptr;
  EndingMainStage* stage = nullptr;
  game::BulletsLogic* bullets = nullptr;

 private:
  static std::string Name(game::EnemyType type) {
    return "Enemy" + std::to_string(static_cast<int>(type));
  }
};

// Element-wise vector checks with the float tolerance of a few fixed steps.
#define EXPECT_VEC2_NEAR(a, b, tol)       \
  do {                                    \
    const glm::vec2 va_ = (a);            \
    const glm::vec2 vb_ = (b);            \
    EXPECT_NEAR(va_.x, vb_.x, tol) << #a; \
    EXPECT_NEAR(va_.y, vb_.y, tol) << #a; \
  } while (0)

}  // namespace gametest
