// Building one frame's world list on a busy screen: N sprites (2,000 to 16,000) cut from one
// atlas texture over three sorting layers, plus a particle system showing 500 particles from
// the same atlas. Budget: 2 ms per frame at 2,000 sprites and at most 10 draw calls, read from
// the median; time/sprite shows how the cost grows.

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

#include "bench/AllocationCounter.h"

namespace {

// The screen of a heavy wave, kept alive for the benchmark's iterations.
struct BusyScreen {
  static constexpr int kParticles = 500;

  explicit BusyScreen(int count = 2000) : engine(platform, 3), render(engine, nullptr) {
    atlas.width = atlas.height = 1024;
    atlas.pixels.assign(1024 * 1024 * 4, 255);
    // A 4x4 grid of sprites on the page, as the packer would lay them out.
    for (int i = 0; i < 16; ++i) {
      engine::Sprite& s = sprites[i];
      s.texture = &atlas;
      float u = (i % 4) / 4.0f, v = (i / 4) / 4.0f;
      s.uv = {u, v, u + 0.25f, v + 0.25f};
      s.pixelSize = {64, 64};
    }
    engine::Scene& scene = engine.scenes().activeScene();
    engine::GameObject* cam = scene.CreateGameObject("Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();

    engine::RandomStream rng(11);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* g = scene.CreateGameObject("Sprite");
      g->transform().SetLocalPosition(
          {rng.Range(-3.0f, 3.0f), rng.Range(-5.0f, 5.0f), rng.Range(-1.0f, 1.0f)});
      g->transform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
      auto* r = g->AddComponent<engine::SpriteRenderer>();
      r->sprite.Set(&sprites[rng.Range(0, 16)], "sprite");
      r->sortingLayer = rng.Range(0, 3);  // background, play, effects
      r->sortingOrder = rng.Range(-2, 3);
      r->color = {1, 1, 1, rng.Range(0.5f, 1.0f)};
      objects.push_back(g);
    }

    engine::GameObject* fx = scene.CreateGameObject("Sparks");
    particles = fx->AddComponent<engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.startLifetime = 1000.0f;
    particles->main.maxParticles = kParticles;
    particles->emission.rateOverTime = 0.0f;
    particles->sprite.Set(&sprites[0], "spark");
    particles->sortingLayer = 2;
    particles->Emit(kParticles);
  }

  engine::HeadlessPlatform platform;
  engine::Engine engine;
  engine::RenderSystem render;
  engine::Texture atlas;
  engine::Sprite sprites[16];
  std::vector<engine::GameObject*> objects;
  engine::ParticleSystem* particles = nullptr;
};

void Report(benchmark::State& state, const engine::RenderList& list, long allocationsBefore) {
  // Read first: filling the counters allocates.
  long made = bench::allocations.load() - allocationsBefore;
  state.counters["time/sprite"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["drawCalls"] = static_cast<double>(list.batches().size());
  state.counters["quads"] = static_cast<double>(list.vertices().size() / 4);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void BM_WorldListBusyScreen(benchmark::State& state) {
  BusyScreen screen(static_cast<int>(state.range(0)));
  screen.render.BuildWorldList();  // grows the buffers once
  long before = bench::allocations.load();
  for (auto _ : state) {
    const engine::RenderList& list = screen.render.BuildWorldList();
    benchmark::DoNotOptimize(list.sortedIndices().data());
  }
  Report(state, screen.render.BuildWorldList(), before);
}
BENCHMARK(BM_WorldListBusyScreen)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

// Everything moves, as in play: every sprite's world matrix is rebuilt while collecting.
void BM_WorldListBusyScreenMoving(benchmark::State& state) {
  BusyScreen screen(static_cast<int>(state.range(0)));
  screen.render.BuildWorldList();
  long before = bench::allocations.load();
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.001f;
    for (engine::GameObject* g : screen.objects) g->transform().Translate({0.0f, t, 0.0f});
    const engine::RenderList& list = screen.render.BuildWorldList();
    benchmark::DoNotOptimize(list.sortedIndices().data());
  }
  Report(state, screen.render.BuildWorldList(), before);
}
BENCHMARK(BM_WorldListBusyScreenMoving)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond);

// The whole submission of a busy frame: the world list above plus a canvas of 30 text lines in
// the six languages, as the HUD and a panel would show them.
void BM_FrameWithText(benchmark::State& state) {
  engine::Assets assets;
  assets.LoadFonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"});
  BusyScreen screen;
  screen.render.SetUICollector(engine::CollectUIPass);
  engine::Scene& scene = screen.engine.scenes().activeScene();
  engine::GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  const char* lines[] = {"Score 0012345",        "Mantén para cargar", "Segure para carregar",
                         "Удерживай для заряда", "長押しでチャージ",   "长按蓄力，点击射击"};
  for (int i = 0; i < 30; ++i) {
    engine::GameObject* g = scene.CreateGameObject("Line", canvas);
    auto* rect = g->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({900, 60});
    rect->SetAnchoredPosition({0, 900.0f - 60.0f * i});
    auto* text = g->AddComponent<engine::Text>();
    text->text = lines[i % 6];
    text->fontSize = 40;
  }
  screen.render.BuildWorldList();
  screen.render.BuildUIList();  // rasterises the glyphs once
  long before = bench::allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(screen.render.BuildWorldList().sortedIndices().data());
    benchmark::DoNotOptimize(screen.render.BuildUIList().sortedIndices().data());
  }
  long made = bench::allocations.load() - before;
  state.counters["drawCalls"] =
      static_cast<double>(screen.render.BuildWorldList().batches().size() +
                          screen.render.BuildUIList().batches().size());
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWithText)->Unit(benchmark::kMicrosecond);

}  // namespace
