// GL submission through the real renderer: a busy world of N sprites (2,000 to 16,000) from one
// atlas page over three sorting layers, drawn into a 540x960 framebuffer of an offscreen GL
// context (Mesa's llvmpipe here, as under Xvfb), the render system building its list and the
// GL renderer batching, streaming vertices and drawing. Each frame ends with glFinish, so the
// rasteriser's work is counted too. time/sprite shows how the cost grows; drawCalls stays flat.

#include <filesystem>
#include <memory>
#include <vector>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

struct GlScreen {
  explicit GlScreen(int count) {
    engine::Log::SetEcho(false);
    engine::SdlPlatformOptions options;
    options.offscreen = true;
    options.audio = false;
    options.windowSize = {540, 960};
    options.dataFolder = std::filesystem::temp_directory_path().string();
    context = std::make_unique<engine::SdlPlatform>(options);
    renderer = std::make_unique<engine::GlRenderer>();
    ready = renderer->Init();
    engine = std::make_unique<engine::Engine>(headless, 3);
    render = std::make_unique<engine::RenderSystem>(*engine, renderer.get());
    render->SetFramebufferSize({540, 960});

    atlas.width = atlas.height = 1024;
    atlas.pixels.assign(1024 * 1024 * 4, 200);
    for (int i = 0; i < 16; ++i) {
      engine::Sprite& s = sprites[i];
      s.texture = &atlas;
      const float u = (i % 4) / 4.0f, v = (i / 4) / 4.0f;
      s.uv = {u, v, u + 0.25f, v + 0.25f};
      s.pixelSize = {64, 64};
    }
    engine::Scene& scene = engine->scenes().activeScene();
    engine::GameObject* cam = scene.CreateGameObject("Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    engine::RandomStream rng(11);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* g = scene.CreateGameObject("Sprite");
      g->transform().SetLocalPosition({rng.Range(-3.0f, 3.0f), rng.Range(-5.0f, 5.0f), 0.0f});
      g->transform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
      auto* r = g->AddComponent<engine::SpriteRenderer>();
      r->sprite.Set(&sprites[rng.Range(0, 16)], "sprite");
      r->sortingLayer = rng.Range(0, 3);
      r->color = {1, 1, 1, rng.Range(0.5f, 1.0f)};
    }
  }
  ~GlScreen() {
    // The renderer's GL objects go while the context is still there.
    render.reset();
    engine.reset();
    renderer.reset();
  }

  std::unique_ptr<engine::SdlPlatform> context;
  std::unique_ptr<engine::GlRenderer> renderer;
  bool ready = false;
  engine::HeadlessPlatform headless;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::RenderSystem> render;
  engine::Texture atlas;
  engine::Sprite sprites[16];
};

void BM_GlSubmitSprites(benchmark::State& state) {
  GlScreen screen(static_cast<int>(state.range(0)));
  if (!screen.ready) {
    state.SkipWithError(screen.renderer->lastError().c_str());
    return;
  }
  screen.render->Render();  // uploads the atlas and grows the buffers once
  glFinish();
  for (auto _ : state) {
    screen.render->Render();
    glFinish();
  }
  state.counters["drawCalls"] = screen.renderer->stats().drawCalls;
  state.counters["time/sprite"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlSubmitSprites)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
