/*
 * Checks the game's configuration from three sides: the shipped balance data is consistent, the
 * per-kind enemy records carry the right overrides, and damaged files are refused with an exact
 * message. The first group loads the real scene and reads the configs through its hub, while the
 * enemy record test builds a ConfigLevel in memory and needs no files. The damage tests copy the
 * data folders to a scratch root, point the engine's data path there, edit one JSON file per case
 * and compare the text of the resulting DataError. That order matters, because the root must be
 * switched before a scene is loaded and the config files restored before the next edit.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include <unistd.h>

#include "GameFixture.h"
#include "engine/data/DataError.h"
#include "game/config/ConfigLevel.h"
#include "game/config/TextTranslation.h"

namespace {

using game::ConfigLevel;
using game::EnemyData;
using game::EnemyType;
using game::MainBulletType;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ConfigTest : public gametest::GameFixture {};

// The shipped balance data as the scene loads it, checked for what the flow around it needs:
// unlocks that the game-over sequence can announce, ships that differ, texts and sounds that
// exist.
TEST_F(ConfigTest, ShippedConfigurationLoadsAndHoldsTogether) {
  game::LevelHub* hub = LoadHub();
  // Everything below reads through this pointer, so a missing hub has to end the test here.
  ASSERT_NE(hub, nullptr);
  for (bool loaded : {!hub->configLevel.empty(), !hub->configUI.empty(), !hub->configText.empty(),
                      !hub->configAudio.empty(), !hub->configParticles.empty(),
                      !hub->configEnemies.empty(), !hub->configBullets.empty()})
    EXPECT_TRUE(loaded);
  const ConfigLevel& level = *hub->configLevel;

  // Five ships (the development keys pick 0 to 4), each a different mix of health, shield and
  // ammo, unlocked at rising levels that exist, within the shop limits.
  ASSERT_EQ(level.shipParams.size(), 5u);
  // Levels are indexes into the experience table, so the highest one is the size minus one: a
  // table of 10 entries allows unlock levels 0 to 9.
  const int maxLevel = static_cast<int>(level.game_expLevels.size()) - 1;
  const game::StyleParams& styles = level.styleParams;
  // Kept as a set so that each ship's unlock level can be looked up against all three styles at
  // once.
  const std::set<int> styleLevels = {styles.laser_expLevelNeeded,
                                     styles.oneDimension_expLevelNeeded,
                                     styles.patient_expLevelNeeded};
  // A set drops repeated triples, so it reaches size 5 only when no two ships share the same
  // health, shield and ammo. Two ships may still agree on one or two of the values.
  std::set<std::tuple<int, int, int>> mixes;
  const game::UpgradeParams& up = level.upgradeParams;
  for (size_t i = 0; i < level.shipParams.size(); ++i) {
    const game::ShipsParams& s = level.shipParams[i];
    SCOPED_TRACE("ship " + std::to_string(i));
    mixes.insert({s.startHealth, s.startShield, s.startAmmo});
    EXPECT_NE(s.healthySprite.get(), nullptr);
    // A ship may start exactly at a limit but not above it, since the same limits bound what
    // upgrades can reach.
    EXPECT_LE(s.startHealth, up.maxHealth_limit);
    EXPECT_LE(s.startShield, up.maxShield_limit);
    EXPECT_LE(s.startAmmo, up.maxAmmo_limit);
    EXPECT_LE(s.expLevelNeeded, maxLevel);
    // The first ship has to be available from level 0. Each later one is compared with its
    // predecessor, so equal levels fail as well as falling ones, and no two ships unlock together.
    if (i == 0) {
      EXPECT_EQ(s.expLevelNeeded, 0);
    } else {
      EXPECT_GT(s.expLevelNeeded, level.shipParams[i - 1].expLevelNeeded);
      // A level that unlocks a style shows no ship popup, so a ship there would arrive unannounced.
      EXPECT_EQ(styleLevels.count(s.expLevelNeeded), 0u);
    }
  }
  EXPECT_EQ(mixes.size(), 5u);
  // Together these four checks place the style unlocks in strict order inside 1 to maxLevel, so
  // none is open at level 0 and none lies beyond the experience table.
  EXPECT_LT(styles.laser_expLevelNeeded, styles.oneDimension_expLevelNeeded);
  EXPECT_LT(styles.oneDimension_expLevelNeeded, styles.patient_expLevelNeeded);
  EXPECT_LE(styles.patient_expLevelNeeded, maxLevel);
  EXPECT_GE(styles.laser_expLevelNeeded, 1);

  // The experience curve climbs.
  for (size_t i = 1; i < level.game_expLevels.size(); ++i)
    EXPECT_GT(level.game_expLevels[i], level.game_expLevels[i - 1]);

  // Every text and sound the configuration names resolved.
  ASSERT_TRUE(hub->configText->Level_Label);
  // The placeholders are checked in one language each, English for $1 and Japanese for $2. A
  // translation that lost its marker would leave no place for the number.
  EXPECT_NE(hub->configText->Level_Label->en.find("$1"), std::string::npos);
  EXPECT_NE(hub->configText->GameOver_ToNextReward_Label->ja.find("$2"), std::string::npos);
  EXPECT_TRUE(level.runeParams.extraShield_description);
  EXPECT_TRUE(level.styleParams.infinite_description);
  EXPECT_TRUE(hub->configAudio->songMainStage.audioClip);
  EXPECT_TRUE(hub->configAudio->notEnoughCoins.audioClip);
  EXPECT_TRUE(hub->configAudio->shipShield.loop);
  // The upper off-screen bound has to coincide with the top of the field, so changing the screen
  // height means changing both values.
  EXPECT_FLOAT_EQ(hub->configUI->screenOutsideMaxY, hub->configUI->screenHeight);
}

// The designer's records with every flag cleared and a bullet type no kind is forced to, each
// told apart by its speed; GetEnemyData must add exactly the overrides of each kind.
TEST_F(ConfigTest, GetEnemyDataForcesEachKindsFlagsWhateverTheDesignerSet) {
  // Default-constructed rather than loaded, so the expectations below don't depend on the shipped
  // balance values.
  ConfigLevel config;
  game::MainParams& m = config.mainParams;
  float speed = 1.0f;
  // The order is part of the test: speeds are handed out along this array, and the speed column of
  // the table below repeats them. Inserting or moving a kind here means renumbering the rows that
  // follow it.
  EnemyData* records[] = {
      &m.Record(game::EnemyType::MAIN_CANNON),     &m.Record(game::EnemyType::MAIN_CATAPULT),
      &m.Record(game::EnemyType::MAIN_CHARGER),    &m.Record(game::EnemyType::MAIN_FIELDDOWN),
      &m.Record(game::EnemyType::MAIN_FIELDUP),    &m.Record(game::EnemyType::MAIN_HEAVY),
      &m.Record(game::EnemyType::MAIN_LIGHT),      &m.Record(game::EnemyType::MAIN_MEDIUM),
      &m.Record(game::EnemyType::MAIN_PORTAL),     &m.Record(game::EnemyType::MAIN_REFLECTOR),
      &m.Record(game::EnemyType::MAIN_ROCK),       &m.Record(game::EnemyType::MAIN_RUBBER),
      &m.Record(game::EnemyType::MAIN_RUNE),       &m.Record(game::EnemyType::MAIN_SCOUT),
      &m.Record(game::EnemyType::MAIN_SPINNER),    &m.Record(game::EnemyType::MAIN_SPLITTER),
      &m.Record(game::EnemyType::MAIN_STAR),       &m.Record(game::EnemyType::MAIN_STATIC),
      &m.Record(game::EnemyType::MAIN_TELEPORTER), &m.Record(game::EnemyType::MAIN_WALL),
      &m.Record(game::EnemyType::MAIN_BOSS)};
  for (EnemyData* r : records) {
    // The increment happens after the assignment, so MAIN_CANNON gets 1, MAIN_CATAPULT 2 and so on
    // up to 21 for MAIN_BOSS. A lookup that returned the wrong record would show up as a wrong
    // speed.
    r->speed = speed++;
    r->health = 7;
    r->isProp = false;
    r->isPersistent = false;
    r->bulletType = MainBulletType::LASER2;
  }
  // The three side-stage obstacles take their speed from their own parameter blocks instead of a
  // main record. Values above 100 can't collide with 1 to 21, and the health check below uses that
  // gap to tell the two groups apart.
  config.circleParams.enemy_bullet_speed = 101.0f;
  config.dodgeParams.enemy_obstacle_speed = 102.0f;
  config.mirrorParams.enemy_obstacle_speed = 103.0f;

  // Short names keep the table readable. L2 in a row means the designer's bullet type must come
  // through unchanged; any other value is one GetEnemyData has to force.
  const auto L2 = MainBulletType::LASER2, EB = MainBulletType::ENEMY_BULLET,
             ES = MainBulletType::ENEMY_BULLET_SMALL;
  // One expected result per enemy type. Since both flags were cleared above, a true in a row can
  // only come from an override: MAIN_RUNE forces both flags, MAIN_ROCK just the prop flag.
  struct Row {
    EnemyType type;
    float speed;  // which record it came from
    bool prop, persistent;
    MainBulletType bullet;
  } rows[] = {
      {EnemyType::CIRCLE_OBSTACLE, 101, false, false, EB},
      {EnemyType::DODGE_OBSTACLE, 102, false, false, EB},
      {EnemyType::MIRROR_OBSTACLE, 103, false, false, EB},
      {EnemyType::MAIN_CANNON, 1, true, false, L2},
      {EnemyType::MAIN_CATAPULT, 2, false, false, EB},
      {EnemyType::MAIN_CHARGER, 3, false, false, MainBulletType::CHARGER},
      {EnemyType::MAIN_FIELDDOWN, 4, true, false, L2},
      {EnemyType::MAIN_FIELDUP, 5, true, false, L2},
      {EnemyType::MAIN_HEAVY, 6, false, false, ES},
      {EnemyType::MAIN_LIGHT, 7, false, false, ES},
      {EnemyType::MAIN_MEDIUM, 8, false, false, ES},
      {EnemyType::MAIN_PORTAL, 9, true, false, L2},
      {EnemyType::MAIN_REFLECTOR, 10, false, false, ES},
      {EnemyType::MAIN_ROCK, 11, true, false, L2},
      {EnemyType::MAIN_RUBBER, 12, true, false, L2},
      {EnemyType::MAIN_RUNE, 13, true, true, L2},
      {EnemyType::MAIN_SCOUT, 14, false, false, L2},
      {EnemyType::MAIN_SPINNER, 15, false, false, EB},
      {EnemyType::MAIN_SPLITTER, 16, true, false, L2},
      {EnemyType::MAIN_STAR, 17, true, false, ES},
      {EnemyType::MAIN_STATIC, 18, false, false, EB},
      {EnemyType::MAIN_TELEPORTER, 19, false, false, MainBulletType::TELEPORTER},
      {EnemyType::MAIN_WALL, 20, true, false, L2},
      {EnemyType::MAIN_BOSS, 21, true, true, EB},
  };
  for (const Row& row : rows) {
    // Names the failing kind by its number, because all rows share the same assertion lines.
    SCOPED_TRACE("type " + std::to_string(static_cast<int>(row.type)));
    std::optional<EnemyData> d = config.GetEnemyData(row.type);
    // The checks after this dereference the optional, which is undefined when it is empty.
    ASSERT_TRUE(d.has_value());
    EXPECT_FLOAT_EQ(d->speed, row.speed);
    EXPECT_EQ(d->isProp, row.prop);
    EXPECT_EQ(d->isPersistent, row.persistent);
    EXPECT_EQ(d->bulletType, row.bullet);
    // Obstacles start from a default record; the main kinds keep the designer's values.
    EXPECT_EQ(d->health, row.speed > 100 ? 1 : 7);
  }
  // Numbers outside the known types, one at the count and one below zero, must yield an empty
  // optional instead of some neighbouring record.
  EXPECT_FALSE(config.GetEnemyData(static_cast<EnemyType>(game::kEnemyTypeCount)).has_value());
  EXPECT_FALSE(config.GetEnemyData(static_cast<EnemyType>(-1)).has_value());

  // Each call hands out its own record: changing one touches neither the other nor the asset.
  std::optional<EnemyData> a = config.GetEnemyData(EnemyType::MAIN_HEAVY);
  std::optional<EnemyData> b = config.GetEnemyData(EnemyType::MAIN_HEAVY);
  // Both copies are taken before the change, so b would show a shared record and the asset would
  // show a returned reference. The changed health goes from 7 to 1, and 7 must remain in both
  // other places.
  a->isPersistent = true;
  a->health = 1;
  EXPECT_FALSE(b->isPersistent);
  EXPECT_EQ(b->health, 7);
  EXPECT_FALSE(m.Record(game::EnemyType::MAIN_HEAVY).isPersistent);
  EXPECT_EQ(m.Record(game::EnemyType::MAIN_HEAVY).health, 7);
}

// A copy of the shipped data in a scratch root, damaged one way per case.
class BadConfigTest : public gametest::GameFixture {
 protected:
  // Builds the scratch root before any test body runs. The process id and the test name in the
  // folder name keep tests that run in parallel processes from deleting each other's files.
  BadConfigTest() {
    root = std::filesystem::temp_directory_path() /
           ("velmaric-config-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run that ended without its destructor may have left under the same
    // name; otherwise the copies below would meet existing files and throw.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    // Only the folders listed here exist under the scratch root, so data from another folder must
    // be added to the list before a test can load it.
    for (const char* folder : {"config", "texts", "audio", "prefabs"})
      std::filesystem::copy(std::filesystem::path(gametest::SourceRoot()) / "data" / folder,
                            root / "data" / folder, std::filesystem::copy_options::recursive);
    // From here on loads read the copy, which is why the edits can overwrite files without
    // touching the source tree.
    engine::DataPaths::SetRoot(root.string());
  }
  ~BadConfigTest() override { std::filesystem::remove_all(root); }

  // Rewrites data/config/NAME.json through edit and returns the load error of the hub's scene.
  std::string LoadError(const std::string& name,
                        const std::function<void(nlohmann::ordered_json&)>& edit) {
    // The name comes without folder or extension, so "level" becomes data/config/level.json under
    // the scratch root.
    std::filesystem::path file = root / "data" / "config" / (name + ".json");
    nlohmann::ordered_json j;
    {
      // The inner block closes the input stream before the same path is opened for writing. The
      // ordered JSON type keeps the fields in file order when it is written back.
      std::ifstream in(file);
      j = nlohmann::ordered_json::parse(in);
    }
    edit(j);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the load below reads the complete text.
    std::ofstream(file) << j.dump(2);
    try {
      // The returned hub is ignored; a load that succeeds simply falls through to the last return.
      LoadHub();
    } catch (const engine::DataError& e) {
      std::string what = e.what();
      // Messages name the file as the program sees it; compare from data/ on.
      size_t at = what.find("data/config/");
      // Cuts off the scratch root, which differs between runs: "/tmp/x/data/config/ui.json: ..."
      // becomes "data/config/ui.json: ...". A message without that folder is returned whole, so an
      // unexpected error is still readable in the failure.
      return at == std::string::npos ? what : what.substr(at);
    }
    // Matches none of the expected messages, so damage that goes unnoticed fails the case with a
    // clear text.
    return "(no error)";
  }

  // Owned by the fixture: the constructor creates it and the destructor removes it with everything
  // inside.
  std::filesystem::path root;
};

// Each message has the file, a slash-separated path to the field and the reason. List entries
// appear by zero-based index, so the fourth ship is /shipParams/3. Besides missing and mistyped
// fields, the cases cover unknown names, unresolved references and values that break a rule, such
// as a maximum intensity equal to the minimum.
TEST_F(BadConfigTest, AMissingWrongOrBrokenFieldStopsTheLoadNamingFileAndPath) {
  using J = nlohmann::ordered_json;
  // The edit receives the parsed shipped file and changes it in place; expected is the whole
  // message from data/ on.
  struct Case {
    const char* name;
    const char* file;
    std::function<void(J&)> edit;
    std::string expected;
  } cases[] = {
      {"missing nested field", "level",
       [](J& j) { j["mainParams"]["enemy_boss_data"].erase("health"); },
       "data/config/level.json: /mainParams/enemy_boss_data/health: missing field"},
      {"missing top field", "ui", [](J& j) { j.erase("shipPositionY"); },
       "data/config/ui.json: /shipPositionY: missing field"},
      {"missing field in a list", "level", [](J& j) { j["shipParams"][3].erase("startAmmo"); },
       "data/config/level.json: /shipParams/3/startAmmo: missing field"},
      {"wrong type", "level", [](J& j) { j["game_maxIntensity"] = "60"; },
       "data/config/level.json: /game_maxIntensity: expected integer"},
      {"fraction for an integer", "level", [](J& j) { j["upgradeParams"]["heal_price"] = 25.5; },
       "data/config/level.json: /upgradeParams/heal_price: expected integer"},
      {"unknown field", "level", [](J& j) { j["dodgeParams"]["spawnCoinFrequencey"] = 2; },
       "data/config/level.json: /dodgeParams/spawnCoinFrequencey: unknown field"},
      {"template outside data", "bullets", [](J& j) { j["mainShip1"] = "Bullets/Ship1"; },
       "data/config/bullets.json: /mainShip1: expected \"prefab:NAME\" or null"},
      {"unknown text", "text", [](J& j) { j["Level_Label"] = "ui/Level_Lable"; },
       "data/config/text.json: /Level_Label: unknown text 'ui/Level_Lable'"},
      {"unknown sprite", "level", [](J& j) { j["shipParams"][0]["icon"] = "ship/nope"; },
       "data/config/level.json: /shipParams/0/icon: unknown sprite 'ship/nope'"},
      {"empty intensity range", "level",
       [](J& j) { j["game_maxIntensity"] = j["game_minIntensity"]; },
       "data/config/level.json: /game_maxIntensity: must be greater than game_minIntensity (0)"},
      {"no experience levels", "level", [](J& j) { j["game_expLevels"] = J::array(); },
       "data/config/level.json: /game_expLevels: needs at least one experience level"},
      {"ship without ammo", "level", [](J& j) { j["shipParams"][1]["startAmmo"] = 0; },
       "data/config/level.json: /shipParams/1/startAmmo: must be above 0"},
      {"bullet type out of range", "level",
       [](J& j) { j["mainParams"]["enemy_star_data"]["bulletType"] = 10; },
       "data/config/level.json: /mainParams/enemy_star_data/bulletType: expected a bullet type "
       "from 0 to 9"},
      {"rune without an icon", "level", [](J& j) { j["runeParams"]["heal_icon"] = ""; },
       "data/config/level.json: /runeParams/heal_icon: must name a sprite"},
      {"rune without a description", "level",
       [](J& j) { j["runeParams"]["extraShield_description"] = ""; },
       "data/config/level.json: /runeParams/extraShield_description: must name a text"},
  };
  // The cases share one scratch root, and LoadError leaves its damage on disk, so without the
  // restore the second case could report the first one's error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the shipped files.
    std::filesystem::copy(std::filesystem::path(gametest::SourceRoot()) / "data" / "config",
                          root / "data" / "config",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // Compares the whole message, so an edit that trips a different check first also fails.
    EXPECT_EQ(LoadError(c.file, c.edit), c.expected);
  }
}

// Here the config files are intact and the scene is at fault: the component refers to a config
// name that doesn't exist. The error must point into the scene's own JSON, down to the object,
// component and field.
TEST_F(BadConfigTest, AHubNamingNoConfigFileStopsTheSceneLoad) {
  try {
    LoadScene(
        R"({"objects": [{"name": "Level", "components": [{"type": "LevelHub", "configLevel": "levle"}]}]})");
    // Reached only when the load didn't throw.
    FAIL() << "loaded";
  } catch (const engine::DataError& e) {
    // A scene given as text has no path, so its errors carry the name inline.json.
    EXPECT_STREQ(e.what(),
                 "inline.json: /objects/0/components/0/configLevel: unknown config 'levle'");
  }
}

}  // namespace
