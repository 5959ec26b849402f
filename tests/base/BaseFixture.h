/*
 * Gives tests a headless engine whose time moves only when they call Step. A test creates objects
 * in the active scene, steps some frames and then reads the objects or the log.
 */
#pragma once

#include <gtest/gtest.h>

#include "base/BaseComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Catalog.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace basetest {

// A headless engine with the framework's component types registered.
class BaseFixture : public ::testing::Test {
 protected:
  BaseFixture() {
    engine::Log::SetEcho(false);
    // The log is static, so lines from an earlier test would otherwise turn up in LogTexts.
    engine::Log::Clear();
    base::RegisterComponents(catalog.registry());
  }
  engine::GameObject* Create(const std::string& name, bool active = true) {
    return engine.scenes().activeScene().CreateGameObject(name, nullptr, active);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      platform.Advance(engine::HeadlessPlatform::kFrameTime);
      engine.Tick();
    }
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::Lines()) out.push_back(l.text);
    return out;
  }

  // The order matters: the engine is built on the platform and the catalog on the engine.
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  engine::Catalog catalog{engine};
};

}  // namespace basetest
