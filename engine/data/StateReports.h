#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Named sections a program's debug dump adds on top of the scene: each layer above the engine
// registers what it wants to show (a game's run state, say), and tools such as the simulator
// write every section without knowing what is in it. Registering a name again replaces its
// reporter, so registration can run once per engine.
class StateReports {
 public:
  using Reporter = std::function<void(nlohmann::ordered_json& section)>;

  static void Register(const std::string& name, Reporter reporter);
  static void Unregister(const std::string& name);
  // One key per section, in registration order. A reporter that leaves its section null
  // (nothing to say in this scene) adds no key.
  static void DumpAll(nlohmann::ordered_json& out);
};

}  // namespace engine
