// The frame loop's own cost: a scene of 2,000 running components and 500 waiting routines.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

// Gives both update passes a little work. The speed changes sign on each Update and shrinks by a
// thousandth, so x stays bounded however many frames run.
class Mover : public engine::Component {
 public:
  float x = 0, v = 1;
  void FixedUpdate() override { x += v * engine::Time::deltaTime(); }
  void Update() override { v = -v * 0.999f; }
};

class Waiter : public engine::Component {
 public:
  engine::Routine Sleep() {
    // The long wait keeps the routine suspended over long stretches of frames, so the benchmark
    // measures the cost of holding waiting routines rather than of resuming them.
    for (;;) co_await engine::Wait(1000.0f);
  }
};

void BM_Frame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::HeadlessPlatform platform;
  engine::Engine eng(platform, 1);
  engine::Scene& scene = eng.scenes().activeScene();
  for (int i = 0; i < 2000; ++i) scene.CreateGameObject("m")->AddComponent<Mover>();
  for (int i = 0; i < 500; ++i) {
    auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Sleep());
  }
  // Ten untimed frames let first-frame work finish before the allocation count is read, so
  // allocs/frame shows the steady state.
  for (int i = 0; i < 10; ++i) {
    platform.Advance(engine::HeadlessPlatform::kFrameTime);
    eng.Tick();
  }
  long before = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    // The headless clock is moved on by hand, one frame time before each Tick.
    platform.Advance(engine::HeadlessPlatform::kFrameTime);
    eng.Tick();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
