#include <string>

#include "LevelFixture.h"
#include "base/core/StateManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataError.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"

namespace {

class HubTest : public gametest::LevelFixture {};

TEST_F(HubTest, DerivedPropertiesReadTheRunAndThePause) {
  StartLevel();  // the start-up routine creates the records
  ASSERT_NE(hub, nullptr);
  ASSERT_NE(hub->levelLogic, nullptr);
  EXPECT_EQ(hub->MatchData(), hub->levelLogic->matchData.get());
  EXPECT_EQ(hub->GlobalData(), hub->levelLogic->globalData.get());
  ASSERT_NE(hub->MatchData(), nullptr);
  hub->MatchData()->match_speedFactor = 1.25f;
  EXPECT_FLOAT_EQ(hub->SpeedFactor(), 1.25f);
  EXPECT_NE(hub->audioLogic, nullptr);

  base::StateManager::Instance()->Pause(true);
  EXPECT_TRUE(hub->Paused());
  base::StateManager::Instance()->Pause(false);
  EXPECT_FALSE(hub->Paused());

  hub->levelLogic = nullptr;
  EXPECT_EQ(hub->MatchData(), nullptr);
  EXPECT_EQ(hub->GlobalData(), nullptr);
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

TEST_F(HubSceneCheckTest, ScenesWithTheirHubOrWithoutGameComponentsLoad) {
  EXPECT_NO_THROW(Load("engine only", R"({"objects": [{"name": "C", "components": [
      {"type": "Camera"}, {"type": "BaseTransitionUI"}]}]})"));
  EXPECT_NO_THROW(Load("play", R"({"objects": [{"name": "Level", "components": [
      {"type": "LevelHub", "textLogic": "Level"}, {"type": "TextLogic"}]}]})"));
  EXPECT_NE(game::LevelHub::TryInstance(), nullptr);
  // The real scenes: the play scene, the gallery, the splash and the demo.
  for (const char* name : {"Level", "gallery", "splash", "demo"})
    EXPECT_NO_THROW(engine.scenes().LoadSceneImmediate(name)) << name;
}

}  // namespace
