#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/BaseComponents.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Catalog.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"
#include "engine/data/ObjectLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/GameComponents.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/flow/TextLogic.h"
#include "game/flow/TutorialData.h"
#include "game/main/BulletsLogic.h"

namespace gametest {

// The source tree: the designer data under data/ and the sprite sources under assets/ are what
// the game tests check.
inline std::string SourceRoot() { return VELMARIC_SOURCE_ROOT; }

// A headless engine with the base and game component types, the source tree's data and a
// 1x1 stand-in for every sprite the build makes, so data naming sprites loads without a build.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    base::RegisterComponents(catalog.registry());
    game::RegisterComponents(catalog.registry());
    engine::DataPaths::SetRoot(SourceRoot());
    const std::vector<uint8_t> white = {255, 255, 255, 255};
    std::filesystem::path sprites = std::filesystem::path(SourceRoot()) / "assets" / "sprites";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites)) {
      if (entry.path().extension() != ".svg") continue;
      std::string name =
          std::filesystem::relative(entry.path(), sprites).replace_extension().generic_string();
      assets.AddImage(name, 1, 1, white);
    }
    assets.Pack();
  }

  engine::Scene& scene() { return engine.scenes().activeScene(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform.Advance(engine::HeadlessPlatform::kFrameTime);
      engine.Tick();
    }
  }

  // Builds scene objects from inline JSON into the active scene and wakes them.
  void LoadScene(const std::string& json) {
    engine::LoadSceneJson(engine::ParseJsonText(json, "inline.json"), "inline.json", scene());
    scene().Activate();
  }

  // The hub as a scene without a run sets it up (the gallery's): every configuration asset
  // from data/config, the pools and a text logic in the given language.
  game::LevelHub* LoadHub(int language = 0) {
    LoadScene(R"({"objects": [{"name": "Level", "components": [
      {"type": "LevelHub", "configLevel": "level", "configUI": "ui", "configText": "text",
       "configAudio": "audio", "configParticles": "particles", "configEnemies": "enemies",
       "configBullets": "bullets", "textLogic": "Level", "particlesLogic": "Level",
       "enemiesLogic": "Level", "bulletsLogic": "Level"},
      {"type": "ParticlesLogic"}, {"type": "EnemiesLogic"}, {"type": "BulletsLogic"},
      {"type": "TextLogic", "currentLanguage": )" +
              std::to_string(language) + "}]}]}");
    return game::LevelHub::Instance();
  }

  // A hub whose balance record is made in code, for rules that depend on a few values; the
  // other records start as defaults (no effects, no sounds, a zero-sized screen) that a test
  // replaces where its rule depends on them, and the pools are empty ones.
  game::LevelHub* MakeHub(std::shared_ptr<game::ConfigLevel> config) {
    engine::GameObject* level = scene().CreateGameObject("Level", nullptr, false);
    auto* hub = level->AddComponent<game::LevelHub>();
    hub->textLogic = level->AddComponent<game::TextLogic>();
    hub->particlesLogic = level->AddComponent<game::ParticlesLogic>();
    hub->enemiesLogic = level->AddComponent<game::EnemiesLogic>();
    hub->bulletsLogic = level->AddComponent<game::BulletsLogic>();
    hub->configLevel.Set(std::move(config), "test");
    hub->configUI.Set(std::make_shared<game::ConfigUI>(), "test");
    hub->configText.Set(std::make_shared<game::ConfigText>(), "test");
    hub->configAudio.Set(std::make_shared<game::ConfigAudio>(), "test");
    hub->configParticles.Set(std::make_shared<game::ConfigParticles>(), "test");
    hub->configEnemies.Set(std::make_shared<game::ConfigEnemies>(), "test");
    hub->configBullets.Set(std::make_shared<game::ConfigBullets>(), "test");
    level->SetActive(true);
    return hub;
  }

  // A run controller with no start-up routine, so the test owns the run record: a fresh one
  // with a tutorial record, in the hub's level logic.
  game::LevelLogic* MakeRunController(game::LevelHub* hub) {
    engine::GameObject* logicObject = scene().CreateGameObject("Logic", nullptr, false);
    game::LevelLogic* logic = logicObject->AddComponent<game::LevelLogic>();
    logic->SetEnabled(false);
    hub->levelLogic = logic;
    logic->matchData = std::make_shared<game::MatchData>();
    logic->matchData->tutorialData = std::make_shared<game::TutorialData>();
    return logic;
  }

  // Declared first so the sprites outlive whatever points at them.
  engine::Assets assets;
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform, 7};
  engine::Catalog catalog{engine};
};

}  // namespace gametest
