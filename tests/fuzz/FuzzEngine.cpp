/*
 * Builds the engine on the first call and returns that same one on later calls, so inputs share
 * its state. Component types are registered first, then the data root is set and placeholder
 * images are added.
 */
#include "tests/fuzz/FuzzEngine.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "base/BaseComponents.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/data/Catalog.h"
#include "engine/data/DataPaths.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/GameComponents.h"

namespace fuzz {

engine::Engine& SharedEngine() {
  static engine::Assets* assets = nullptr;
  static engine::HeadlessPlatform* platform = nullptr;
  static engine::Engine* engine = nullptr;
  static engine::Catalog* catalog = nullptr;
  if (engine) return *engine;
  engine::Log::SetEcho(false);
  // Kept for the life of the process: a fuzzer never returns from its loop.
  assets = new engine::Assets();
  platform = new engine::HeadlessPlatform();
  // Platform before engine before catalog: each constructor takes the object made before it.
  engine = new engine::Engine(*platform, 7);
  catalog = new engine::Catalog(*engine);
  base::RegisterComponents(catalog->registry());
  game::RegisterComponents(catalog->registry());
  engine::DataPaths::SetRoot(VELMARIC_SOURCE_ROOT);
  const std::vector<uint8_t> white = {255, 255, 255, 255};
  std::filesystem::path sprites =
      std::filesystem::path(VELMARIC_SOURCE_ROOT) / "assets" / "sprites";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites)) {
    if (entry.path().extension() != ".svg") continue;
    // The name is the path below the sprites folder, without extension and with forward slashes on
    // every system: ui/button.svg becomes ui/button.
    assets->AddImage(
        std::filesystem::relative(entry.path(), sprites).replace_extension().generic_string(), 1, 1,
        white);
  }
  return *engine;
}

}  // namespace fuzz
