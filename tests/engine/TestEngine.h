#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Catalog.h"
#include "engine/data/FieldVisitor.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace enginetest {

// A headless engine with an empty active scene, stepped frame by frame at the game's 1/30 s.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : engine(platform, 7) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
  }

  engine::Scene& scene() { return engine.scenes().activeScene(); }
  engine::GameObject* Create(const std::string& name, engine::GameObject* parent = nullptr,
                             bool active = true) {
    return scene().CreateGameObject(name, parent, active);
  }
  void Step(int frames = 1, double frameTime = engine::HeadlessPlatform::kFrameTime) {
    for (int i = 0; i < frames; ++i) {
      platform.Advance(frameTime);
      engine.Tick();
    }
  }

  // Frames exactly one fixed step long, so each holds exactly one FixedUpdate.
  void StepFixed(int frames = 1) { Step(frames, engine::Time::fixedDeltaTime()); }

  // Declared first so it outlives the engine: components still write to it at shutdown.
  std::vector<std::string> journal;
  engine::HeadlessPlatform platform;
  engine::Engine engine;
  engine::Catalog catalog{engine};
};

// Writes every hook it receives into a shared journal as "name.Hook".
class Recorder : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void Note(const char* hook) {
    if (journal) journal->push_back((label.empty() ? name() : label) + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace enginetest
