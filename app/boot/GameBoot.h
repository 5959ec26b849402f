#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"

namespace engine {
class AudioMixer;
class Catalog;
class ComponentRegistry;
class Engine;
class EventSystem;
class Physics2D;
class Platform;
class RenderSystem;
}  // namespace engine

namespace velmaric {

// What a program tells the boot about itself; the defaults suit the source tree.
struct BootOptions {
  // Folder holding data/; empty: $VELMARIC_ROOT, else the source tree.
  std::string dataRoot;
  // Folder of the built sprites and fonts; empty: found next to the program or in the build tree.
  std::string assetRoot;
  // The sounds are synthesised on a worker thread while the first frames run instead of before
  // them (a clip asked for earlier is waited for). Needs threads: not on the web.
  bool soundsInBackground = false;
  // Folder for what the start makes and can keep (the packed atlas); empty: nothing is kept.
  std::string cacheFolder;
  // Halvings of the atlas pages (see Assets::SetAtlasReduction): 1 for a screen that shows
  // the art at half its size or less, which then takes a quarter of the texture memory.
  int atlasReduction = 0;
  // The program's argv[0], for finding an installed asset folder next to it.
  const char* argv0 = nullptr;
  // Seed of the gameplay random stream.
  uint64_t seed = 1;
  // A 1x1 stand-in for every sprite source instead of the built sprites, for runs that draw
  // nothing and must not depend on a build (benchmarks); fonts are then not loaded.
  bool standInSprites = false;
};

// The one way the game starts, whatever runs it (the desktop, the browser, the simulator, the
// benchmarks): the data root, the sprites and fonts, the engine with every component type of
// every layer, and the systems the frame loop drives (physics, the mixer with every sound made,
// rendering, the UI's pointer events), built in that order and torn down in reverse. Rendering
// starts without a renderer; a program with a GL context hands its renderer to render().
//
// A broken data file or a missing asset throws engine::DataError.
class GameBoot {
 public:
  GameBoot(engine::Platform& platform, const BootOptions& options);
  GameBoot(const GameBoot&) = delete;
  GameBoot& operator=(const GameBoot&) = delete;
  ~GameBoot();

  engine::Assets& assets() { return *assets_; }
  engine::Engine& engine() { return *engine_; }
  engine::Physics2D& physics() { return *physics_; }
  engine::AudioMixer& audio() { return *audio_; }
  engine::RenderSystem& render() { return *render_; }
  engine::EventSystem& events() { return *events_; }
  // What the start did with the cache folder, as a line for the log (empty without one). Left
  // to the program to show: a simulated run's log stays the same whether the cache was warm.
  const engine::CacheReport& cacheReport() const { return cacheReport_; }

  // The data root a program uses when it is given none.
  static std::string DefaultDataRoot();
  // The user's cache folder for the game: $XDG_CACHE_HOME/velmaric, else ~/.cache/velmaric;
  // empty when neither variable is set.
  static std::string UserCacheFolder();
  // Every component type of the base and the game, in one order for every program.
  static void RegisterComponents(engine::ComponentRegistry& registry);
  // 1x1 white stand-ins named after every SVG under `spritesFolder`, packed.
  static void AddStandInSprites(engine::Assets& assets, const std::string& spritesFolder);

 private:
  // Declared in construction order and destroyed bottom-up: the systems let go of the scene
  // objects before the engine destroys them, and sprites outlive everything that draws them.
  std::unique_ptr<engine::Assets> assets_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Catalog> catalog_;
  std::unique_ptr<engine::Physics2D> physics_;
  std::unique_ptr<engine::AudioMixer> audio_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<engine::EventSystem> events_;
  engine::CacheReport cacheReport_;
};

}  // namespace velmaric
