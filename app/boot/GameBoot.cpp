#include "app/boot/GameBoot.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/BaseComponents.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Catalog.h"
#include "engine/data/DataPaths.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/GameComponents.h"
#include "game/flow/LevelHub.h"

namespace velmaric {

std::string GameBoot::DefaultDataRoot() {
  if (const char* env = std::getenv("VELMARIC_ROOT")) return env;
  return VELMARIC_SOURCE_ROOT;
}

std::string GameBoot::UserCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // The XDG rules ignore a relative path.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/velmaric";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/velmaric";
  return "";
}

void GameBoot::RegisterComponents(engine::ComponentRegistry& registry) {
  base::RegisterComponents(registry);
  game::RegisterComponents(registry);
}

void GameBoot::AddStandInSprites(engine::Assets& assets, const std::string& spritesFolder) {
  const std::vector<uint8_t> white = {255, 255, 255, 255};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(spritesFolder)) {
    if (entry.path().extension() != ".svg") continue;
    assets.AddImage(
        std::filesystem::relative(entry.path(), spritesFolder).replace_extension().generic_string(),
        1, 1, white);
  }
  assets.Pack();
}

GameBoot::GameBoot(engine::Platform& platform, const BootOptions& options) {
  engine::DataPaths::SetRoot(options.dataRoot.empty() ? DefaultDataRoot() : options.dataRoot);

  // Sprites before the engine and its scenes: designer data names sprites, and a load that
  // takes a while should not count as the first frame's time.
  assets_ = std::make_unique<engine::Assets>();
  if (options.standInSprites) {
    AddStandInSprites(*assets_, engine::DataPaths::root() + "/assets/sprites");
  } else {
    engine::AssetPaths::SetRoot(engine::AssetPaths::Locate(
        options.assetRoot, engine::AssetPaths::ExecutableDir(options.argv0), VELMARIC_ASSETS_DIR));
    assets_->SetAtlasReduction(options.atlasReduction);
    cacheReport_ = assets_->Load(engine::AssetPaths::root(), options.cacheFolder);
  }

  engine_ = std::make_unique<engine::Engine>(platform, options.seed);
  catalog_ = std::make_unique<engine::Catalog>(*engine_);
  RegisterComponents(catalog_->registry());
  engine_->scenes().AddLoadCheck(&game::LevelHub::SceneProblem);
  physics_ = std::make_unique<engine::Physics2D>(*engine_);
  audio_ = std::make_unique<engine::AudioMixer>(*engine_);
  // Every sound is made at start, not when a scene first names it: before the first frame, or
  // beside it on a worker.
  if (options.soundsInBackground)
    engine::SoundLibrary::LoadAllInBackground();
  else
    engine::SoundLibrary::LoadAll();
  render_ = std::make_unique<engine::RenderSystem>(*engine_, nullptr);
  render_->SetUICollector(engine::CollectUIPass);
  events_ = std::make_unique<engine::EventSystem>(*engine_);
}

GameBoot::~GameBoot() {
  // The worker reads the data root; it stops before the boot's settings go.
  engine::SoundLibrary::StopInBackground();
}

}  // namespace velmaric
