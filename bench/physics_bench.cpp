// One physics step of a busy screen: N moving trigger colliders (bullets, enemies, pickups; 500
// to 4,000) in the portrait play area, at the same density as the screen grows. Budget: 150 µs
// per step at 500, read from the median; time/collider shows how the cost grows (the spatial hash
// keeps it flat).

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/headless/HeadlessPlatform.h"

#include "bench/AllocationCounter.h"

namespace {

void BM_PhysicsStepMoving(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // The same crowd per area at every size: the field widens with the count.
  const float spread = std::sqrt(static_cast<float>(count) / 500.0f);
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform, 3);
  engine::Physics2D physics(engine);
  engine::Scene& scene = engine.scenes().activeScene();
  engine::RandomStream rng(5);

  std::vector<engine::Rigidbody2D*> bodies;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* g = scene.CreateGameObject("Mover");
    g->transform().SetLocalPosition(
        {rng.Range(-3.0f, 3.0f) * spread, rng.Range(-5.0f, 5.0f) * spread, 0.0f});
    // Mostly small bullets, one in ten an enemy-sized box.
    bool large = i % 10 == 0;
    if (i % 3 == 0) {
      g->AddComponent<engine::CircleCollider2D>()->radius = rng.Range(0.05f, 0.2f);
    } else {
      g->transform().SetLocalEulerAngles({0.0f, 0.0f, rng.Range(0.0f, 360.0f)});
      float side = large ? rng.Range(0.6f, 1.0f) : rng.Range(0.1f, 0.4f);
      g->AddComponent<engine::BoxCollider2D>()->size = {side, side * 0.8f};
    }
    auto* body = g->AddComponent<engine::Rigidbody2D>();
    body->velocity = {rng.Range(-4.0f, 4.0f), rng.Range(-4.0f, 4.0f)};
    bodies.push_back(body);
  }

  const float dt = 0.02f;
  int step = 0;
  auto advance = [&] {
    physics.FixedStep(dt);
    // Swinging back and forth keeps the crowd on screen without any game code.
    if (++step % 25 == 0)
      for (engine::Rigidbody2D* b : bodies) b->velocity = -b->velocity;
  };
  for (int i = 0; i < 100; ++i) advance();  // warm the buffers

  long before = bench::allocations.load();
  size_t contacts = 0;
  for (auto _ : state) {
    advance();
    contacts += physics.contactCount();
  }
  long allocated = bench::allocations.load() - before;
  const double steps = static_cast<double>(state.iterations());
  state.counters["contacts"] = static_cast<double>(contacts) / steps;
  state.counters["allocs/step"] = static_cast<double>(allocated) / steps;
  state.counters["time/collider"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepMoving)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
