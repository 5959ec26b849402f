#include <stdexcept>
#include <string>

#include "LevelFixture.h"
#include "base/core/StateManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataError.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/main/BulletsLogic.h"

namespace {

class HubTest : public gametest::LevelFixture {};

// What the hub derives is safe from the scene's first frame on: neutral before the start-up
// makes the records, then the run's, and a new run's after a restart.
TEST_F(HubTest, SpeedFactorRecordsAndPauseFollowTheRunFromBeforeItsStart) {
  LoadLevel();
  Step(1);
  EXPECT_EQ(hub->MatchData(), nullptr);
  EXPECT_EQ(hub->GlobalData(), nullptr);
  EXPECT_FLOAT_EQ(hub->SpeedFactor(), 1.0f);
  EXPECT_FALSE(hub->Paused());

  Step(kStartUpFrames);
  ASSERT_NE(hub->MatchData(), nullptr);
  ASSERT_NE(hub->GlobalData(), nullptr);
  const game::ConfigLevel& config = *hub->configLevel;
  EXPECT_FLOAT_EQ(hub->SpeedFactor(), config.game_startSpeedFactor);
  // Later levels raise the intensity, and with it the speed every mover reads from the hub.
  hub->MatchData()->match_level = 6;
  hub->MatchData()->UpdateIntensity();
  EXPECT_GT(hub->SpeedFactor(), config.game_startSpeedFactor);
  EXPECT_LE(hub->SpeedFactor(), config.game_endSpeedFactor);

  base::StateManager::Instance()->Pause(true);
  EXPECT_TRUE(hub->Paused());
  const game::MatchData* old = hub->MatchData();
  hub->levelLogic->Init(true, false);  // the pause menu's restart
  EXPECT_FALSE(hub->Paused());
  EXPECT_NE(hub->MatchData(), old) << "a restart is a new run";
  EXPECT_FLOAT_EQ(hub->SpeedFactor(), config.game_startSpeedFactor);
}

}  // namespace

namespace {

// Scenes as the programs load them: every one passes the hub's load check first.
class HubSceneCheckTest : public gametest::GameFixture {
 protected:
  HubSceneCheckTest() { engine.scenes().AddLoadCheck(&game::LevelHub::SceneProblem); }

  void Load(const std::string& name, const std::string& json) {
    engine.scenes().RegisterScene(name, [json](engine::Scene& s) {
      engine::LoadSceneJson(engine::ParseJsonText(json, "inline.json"), "inline.json", s);
    });
    engine.scenes().LoadSceneImmediate(name);
  }
};

TEST_F(HubSceneCheckTest, AGameSceneWithoutItsHubStopsAtItsLoadAndTheOldSceneStays) {
  Load("menu", R"({"objects": [{"name": "Backdrop", "components": [{"type": "Camera"}]}]})");
  // Hidden deep in the scene and inactive: still the game's, still needs the hub.
  try {
    Load("play", R"({"objects": [{"name": "Root", "children": [{"name": "Level",
                    "active": false, "components": [{"type": "LevelLogic"}]}]}]})");
    FAIL() << "the scene loaded without a hub";
  } catch (const engine::DataError& e) {
    EXPECT_EQ(e.file(), "play");
    EXPECT_NE(std::string(e.what()).find("LevelLogic on 'Level'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("no LevelHub"), std::string::npos) << e.what();
  }
  EXPECT_EQ(engine.scenes().activeScene().name(), "menu");
}

// A hub naming every record, the pools and the texts; extra fields and components added.
std::string HubScene(const std::string& extraFields = "", const std::string& drop = "",
                     const std::string& extraComponents = "") {
  std::string fields;
  for (const char* pair :
       {R"("configLevel": "level")", R"("configUI": "ui")", R"("configText": "text")",
        R"("configAudio": "audio")", R"("configParticles": "particles")",
        R"("configEnemies": "enemies")", R"("configBullets": "bullets")", R"("textLogic": "Level")",
        R"("particlesLogic": "Level")", R"("enemiesLogic": "Level")", R"("bulletsLogic": "Level")"})
    if (drop.empty() || std::string(pair).find('"' + drop + '"') != 0)
      fields += std::string(fields.empty() ? "" : ", ") + pair;
  return R"({"objects": [{"name": "Level", "components": [{"type": "LevelHub", )" + fields +
         extraFields + R"(}, {"type": "TextLogic"}, {"type": "ParticlesLogic"},
         {"type": "EnemiesLogic"}, {"type": "BulletsLogic"})" +
         extraComponents + "]}]}";
}

TEST_F(HubSceneCheckTest, ScenesWithTheirHubOrWithoutGameComponentsLoad) {
  EXPECT_NO_THROW(Load("engine only", R"({"objects": [{"name": "C", "components": [
      {"type": "Camera"}, {"type": "BaseTransitionUI"}]}]})"));
  EXPECT_NO_THROW(Load("no run", HubScene()));
  EXPECT_NE(game::LevelHub::TryInstance(), nullptr);
  // The real scenes: the play scene, the gallery, the splash and the demo.
  for (const char* name : {"Level", "gallery", "splash", "demo"})
    EXPECT_NO_THROW(engine.scenes().LoadSceneImmediate(name)) << name;
}

// What the game takes from the hub is there from the scene's load on, so no component asks
// whether it is: a scene whose hub lacks a record, a pool or (with a run) its panels and music
// stops at its load, naming what it lacks.
TEST_F(HubSceneCheckTest, AHubLackingWhatTheGameTakesFromItStopsItsSceneAtTheLoad) {
  const std::string run = R"(, "levelLogic": "Level")";
  const std::string runLogic = R"(, {"type": "LevelLogic", "enabled": false})";
  const struct {
    std::string json;
    const char* lacking;
  } cases[] = {
      {HubScene("", "configAudio"), "configAudio"},
      {HubScene("", "configLevel"), "configLevel"},
      {HubScene("", "bulletsLogic"), "bulletsLogic"},
      {HubScene("", "textLogic"), "textLogic"},
      {HubScene(run, "", runLogic), "uiLogic"},
      {HubScene(run + R"(, "uiLogic": "Level")", "", runLogic + R"(, {"type": "UILogic"})"),
       "audioLogic"},
  };
  for (const auto& c : cases) {
    Load("menu", R"({"objects": [{"name": "Backdrop", "components": [{"type": "Camera"}]}]})");
    try {
      Load("play", c.json);
      ADD_FAILURE() << "loaded without " << c.lacking;
    } catch (const engine::DataError& e) {
      EXPECT_EQ(e.file(), "play");
      EXPECT_NE(std::string(e.what()).find(std::string("names no ") + c.lacking), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(engine.scenes().activeScene().name(), "menu") << c.lacking;
  }
}

// A hub made in code without a link fails loudly where the link is used, naming it, instead
// of reading through null.
TEST_F(HubSceneCheckTest, ReachingThroughALinkTheHubLacksThrowsNamingIt) {
  game::LevelHub* hub = scene().CreateGameObject("Level")->AddComponent<game::LevelHub>();
  EXPECT_EQ(hub->CurrentStage(), nullptr);
  EXPECT_EQ(hub->MatchData(), nullptr);
  try {
    hub->bulletsLogic->PoolActiveBullets();
    ADD_FAILURE() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "the hub has no bulletsLogic");
  }
  try {
    (void)hub->configAudio->buttonPress;
    ADD_FAILURE() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("ConfigAudio"), std::string::npos) << e.what();
  }
}

}  // namespace
