// The enemy templates under data/prefabs/enemies: each loads through the prefab library with the
// game's components, carries the kind that its enemy type names, and is built so that bullets
// can find and damage its pieces.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"
#include "engine/data/PrefabLibrary.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigLevel.h"
#include "game/config/EnemyKinds.h"
#include "game/dev/EnemyGallery.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/MainEnemy.h"
#include "game/enemies/kinds/MainEnemy_Charger.h"
#include "game/enemies/kinds/MainEnemy_Reflector.h"
#include "game/main/MainStage.h"

#include "GameFixture.h"

namespace {

using game::EnemyType;
using game::MainEnemy;

// Every template the patterns may name: the files of the enemy folder, each the template of
// one kind of the kinds table.
std::vector<std::string> TemplateNames() {
  std::vector<std::string> names;
  const auto folder = std::filesystem::path(gametest::SourceRoot()) / "data/prefabs/enemies";
  // Only the stem is kept, so wall_long.json becomes wall_long, ready to follow "enemies/". An
  // empty folder gives an empty list, and loops over that check nothing.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // A directory iterator gives no fixed order; sorting makes each run visit the templates in the
  // same one.
  std::sort(names.begin(), names.end());
  return names;
}

bool IsField(EnemyType t) { return t == EnemyType::MAIN_FIELDUP || t == EnemyType::MAIN_FIELDDOWN; }

// The root counts as inside itself, so callers that need a true child also compare with the root.
// A null object is inside nothing.
bool Inside(const engine::GameObject* object, const engine::GameObject* root) {
  return object && (object == root || object->transform().IsChildOf(&root->transform()));
}

class EnemyTemplates : public gametest::GameFixture {
 protected:
  MainEnemy* Load(const std::string& name) {
    // This is the library's own template, not a copy, so tests should read it and leave it
    // unchanged. A missing template and a root without a MainEnemy both come back as null.
    engine::GameObject* root = catalog.prefabs().Get("enemies/" + name);
    return root ? root->GetComponent<MainEnemy>() : nullptr;
  }
};

TEST_F(EnemyTemplates, EveryMainKindHasATemplateAndEveryTemplateIsOfAMainKind) {
  // A set, because several templates may share one kind; only whether a kind appears matters.
  std::set<EnemyType> shown;
  for (const std::string& name : TemplateNames()) {
    SCOPED_TRACE(name);
    const MainEnemy* enemy = Load(name);
    ASSERT_NE(enemy, nullptr) << "no MainEnemy on the template's root";
    const game::EnemyKind* kind = game::FindEnemyKind(enemy->type);
    ASSERT_NE(kind, nullptr);
    EXPECT_NE(kind->className, nullptr) << "a side-stage obstacle among the main templates";
    shown.insert(enemy->type);
  }
  for (const game::EnemyKind& kind : game::EnemyKinds()) {
    // Kinds without a class name belong to the side stage and need no template here.
    if (!kind.className) continue;
    EXPECT_TRUE(shown.count(kind.type)) << kind.className << " has no template";
  }
}

TEST_F(EnemyTemplates, EachLoadsAsItsKindWithDamageablePieces) {
  for (const std::string& name : TemplateNames()) {
    SCOPED_TRACE(name);
    MainEnemy* enemy = nullptr;
    // A template that cannot be read throws. Catching it records the failure under the template's
    // name and lets the rest still be checked, whereas a failed ASSERT ends the whole test.
    try {
      enemy = Load(name);
    } catch (const engine::DataError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_NE(enemy, nullptr) << "no MainEnemy on the template's root";
    const engine::GameObject* root = enemy->gameObject();
    const game::EnemyKind* kind = game::FindEnemyKind(enemy->type);
    ASSERT_TRUE(kind && kind->className);
    // The component's class and the type value are stored separately in a template. Comparing the
    // registered name of the one with the class name of the other catches a pair that disagrees.
    EXPECT_EQ(catalog.registry().NameOf(*enemy), kind->className)
        << "the root's kind does not match its enemy type";
    std::vector<MainEnemy*> kinds;
    root->GetComponents(kinds);
    EXPECT_EQ(kinds.size(), 1u) << "one kind per template";

    ASSERT_FALSE(enemy->pieces.empty());
    // The set drops repeats, so the sizes differ as soon as one piece is listed twice.
    std::set<const game::EnemyPiece*> unique(enemy->pieces.begin(), enemy->pieces.end());
    EXPECT_EQ(unique.size(), enemy->pieces.size()) << "a piece is listed twice";
    for (const game::EnemyPiece* piece : enemy->pieces) {
      ASSERT_NE(piece, nullptr);
      const engine::GameObject* object = piece->gameObject();
      SCOPED_TRACE(object->name);
      // A piece must sit below the root and never be the root itself.
      EXPECT_TRUE(Inside(object, root) && object != root);
      EXPECT_EQ(piece->parentEnemy, enemy);
      ASSERT_NE(piece->spriteRenderer, nullptr);
      EXPECT_EQ(piece->spriteRenderer->gameObject(), object);
      ASSERT_TRUE(piece->healthySprite && piece->damagedSprite && piece->veryDamagedSprite);
      // The template has to start with the healthy picture, as the renderer shows it from the
      // beginning.
      EXPECT_EQ(piece->spriteRenderer->sprite.get(), piece->healthySprite.get());
      EXPECT_NE(piece->healthySprite.name(), piece->damagedSprite.name());
      EXPECT_NE(piece->damagedSprite.name(), piece->veryDamagedSprite.name());

      const engine::Collider2D* collider = object->GetComponent<engine::Collider2D>();
      if (IsField(enemy->type)) {
        // The field's picture takes no hits; its area is the root's trigger.
        EXPECT_EQ(collider, nullptr);
      } else {
        ASSERT_NE(collider, nullptr) << "bullets cannot touch this piece";
        EXPECT_EQ(object->tag, "Enemy");
      }
    }

    // A field turns the usual layout round: the collider and the body are on the root, its pieces
    // have no collider, and the root must not carry the Enemy tag that ordinary pieces need.
    if (IsField(enemy->type)) {
      EXPECT_NE(root->GetComponent<engine::Collider2D>(), nullptr);
      EXPECT_NE(root->tag, "Enemy");
      // Enemies have no body of their own: the field's makes their pieces count.
      EXPECT_NE(root->GetComponent<engine::Rigidbody2D>(), nullptr);
    }
    if (kind->aims) {
      ASSERT_NE(enemy->barrel, nullptr) << "the kind shoots from its barrel";
      EXPECT_TRUE(Inside(enemy->barrel, root));
    }
  }
}

TEST_F(EnemyTemplates, KindPartsPointIntoTheirOwnTemplate) {
  // dynamic_cast passes null through, so the one check below covers both a missing template and a
  // root of another kind.
  auto* reflector = dynamic_cast<game::MainEnemy_Reflector*>(Load("reflector"));
  ASSERT_NE(reflector, nullptr);
  ASSERT_NE(reflector->shieldPiece, nullptr);
  EXPECT_NE(std::find(reflector->pieces.begin(), reflector->pieces.end(), reflector->shieldPiece),
            reflector->pieces.end())
      << "the shield must be one of the reflector's pieces";
  EXPECT_GE(reflector->pieces.size(), 2u) << "the shield never keeps the reflector alive alone";

  auto* charger = dynamic_cast<game::MainEnemy_Charger*>(Load("charger"));
  ASSERT_NE(charger, nullptr);
  ASSERT_NE(charger->chargingParticles, nullptr);
  EXPECT_TRUE(Inside(charger->chargingParticles, charger->gameObject()));
  EXPECT_FALSE(charger->chargingParticles->activeSelf()) << "the glow shows only while charging";

  // A copy wires its pieces to itself, not to the template.
  auto* wall = Load("wall_long");
  ASSERT_NE(wall, nullptr);
  // The copy's references must be moved to its own children. If they still pointed into the
  // template, both checks in the loop would fail, and damage to one enemy would reach the shared
  // template.
  engine::GameObject* copy = engine::Instantiate(wall->gameObject());
  auto* copied = copy->GetComponent<MainEnemy>();
  ASSERT_EQ(copied->pieces.size(), wall->pieces.size());
  for (const game::EnemyPiece* piece : copied->pieces) {
    EXPECT_TRUE(Inside(piece->gameObject(), copy));
    EXPECT_EQ(piece->parentEnemy, copied);
  }
}

// The balance records the kinds play with: a moving kind with no speed would never finish a
// segment, and a shooter with no cooldown would fire on every step.
TEST_F(EnemyTemplates, BalanceRecordsSuitTheirKinds) {
  game::LevelHub* hub = LoadHub();
  ASSERT_NE(hub, nullptr);
  for (const game::EnemyKind& kind : game::EnemyKinds()) {
    if (!kind.className) continue;
    SCOPED_TRACE(kind.className);
    // The result is empty when the level has no record for the kind, so it is tested before any
    // field is read.
    std::optional<game::EnemyData> data = hub->configLevel->GetEnemyData(kind.type);
    ASSERT_TRUE(data.has_value());
    EXPECT_GE(data->health, 1);
    EXPECT_GT(data->speed, 0.0f);
    EXPECT_LE(data->minIntensity, data->maxIntensity);
    // A prop with a barrel is excused from having a cooldown. The boss is named separately below
    // because it fires its ring whether or not this condition holds for it.
    const bool aims = kind.aims && !data->isProp;
    if (aims || kind.type == EnemyType::MAIN_BOSS) {
      EXPECT_GT(data->shotCooldown, 0.0f);
    }
    if (!data->isProp) {
      EXPECT_GT(data->coins, 0) << "a kill of a non-prop pays its share";
    }
  }
}

// The gallery scene spawns each kind through the main stage and its pools, and the enemy stays
// where it was put: a shooter turned to face the ship, a prop as it was placed.
class EnemyGalleryScene : public gametest::GameFixture {
 protected:
  // The request is static and outlives the scene, so it is emptied here to keep it from reaching
  // the next test.
  void TearDown() override { game::EnemyGallery::SetRequestedKind(""); }

  game::EnemyGallery* Show(const std::string& request) {
    // The request comes first, before the scene that holds the gallery is loaded and activated;
    // the single step afterwards gives the gallery its chance to spawn the enemy.
    game::EnemyGallery::SetRequestedKind(request);
    const std::string path = engine::DataPaths::Data("scenes/gallery.json");
    engine::LoadSceneJson(engine::ReadJsonFile(path), path, scene());
    scene().Activate();
    Step(1);
    engine::GameObject* holder = scene().Find("Gallery");
    return holder ? holder->GetComponent<game::EnemyGallery>() : nullptr;
  }
};

TEST_F(EnemyGalleryScene, EveryKindStandsAloneBeforeTheShip) {
  for (const std::string& name : TemplateNames()) {
    SCOPED_TRACE(name);
    // Show finds the gallery by name, so the one from the previous round has to be gone before
    // another is loaded.
    scene().Clear();
    game::EnemyGallery* gallery = Show(name);
    ASSERT_NE(gallery, nullptr);
    MainEnemy* enemy = gallery->enemy;
    ASSERT_NE(enemy, nullptr);
    // Compares pointers: the enemy must name the library's own template object as its source, not
    // merely one that looks the same.
    EXPECT_EQ(enemy->sourceTemplate, catalog.prefabs().Get("enemies/" + name))
        << "not fetched from the template's pool";
    EXPECT_EQ(enemy->mainStage, gallery->mainStage);
    // Time enough for an enemy that moves or can be lost to show it; the checks below expect it
    // alive and still in its place.
    Step(90);
    ASSERT_TRUE(enemy->gameObject()->activeInHierarchy()) << "left the gallery";
    const glm::vec3 p = enemy->transform()->position();
    EXPECT_NEAR(p.x, 5.4f, 1e-3f);
    EXPECT_NEAR(p.y, gallery->point.y, 1e-3f);
    EXPECT_FALSE(enemy->moving);
    EXPECT_TRUE(enemy->IsStillAlive());
    if (!enemy->enemyData.isProp) {
      // Turned round towards the ship below, so the art faces it.
      float z = std::fmod(enemy->transform()->localEulerAngles().z + 360.0f, 360.0f);
      EXPECT_NEAR(z, 180.0f, 2.0f);
    }
  }
}

TEST_F(EnemyGalleryScene, ALookShowsOnEveryPieceWithHealthLeftFull) {
  // The part after the colon picks the look. It changes only the picture, so each piece shows its
  // worst sprite while its health stays at the maximum.
  game::EnemyGallery* gallery = Show("heavy_armored:broken");
  ASSERT_NE(gallery, nullptr);
  ASSERT_NE(gallery->enemy, nullptr);
  for (const game::EnemyPiece* piece : gallery->enemy->pieces) {
    EXPECT_EQ(piece->spriteRenderer->sprite.get(), piece->veryDamagedSprite.get());
    EXPECT_EQ(piece->health, piece->maxHealth);
  }

  std::string name;
  // Starts at a value that is not the expected one, so the 1 checked below has to come from
  // ParseRequest.
  int look = -1;
  EXPECT_TRUE(game::EnemyGallery::ParseRequest("rock_big:damaged", name, look));
  EXPECT_EQ(name, "rock_big");
  EXPECT_EQ(look, 1);
  // An unknown word after the colon makes the whole request fail.
  EXPECT_FALSE(game::EnemyGallery::ParseRequest("rock:smashed", name, look));
}

}  // namespace
