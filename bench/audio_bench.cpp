// The audio budget: mixing sixteen playing voices for the device (the audio thread's whole
// job), the main thread's per-frame hand-off, and synthesising every recipe at start-up.
// Recipes are read from $VELMARIC_ROOT/data/audio, else from the source tree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synthesiser.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataPaths.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

void UseSourceTree() { engine::DataPaths::SetRoot(velmaric::GameBoot::DefaultDataRoot()); }

// Sixteen looping sources on the first sixteen of the game's own recipes, in name order:
// effects and whatever music falls among them (the game-over jingle, made as it plays).
struct SixteenVoices {
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform, 1};
  engine::AudioMixer mixer{engine};

  SixteenVoices() {
    engine::Log::SetEcho(false);
    UseSourceTree();
    std::vector<std::string> names = engine::SoundLibrary::RecipeNames();
    if (names.size() < 16) throw std::runtime_error("fewer than sixteen recipes under data/audio");
    for (size_t i = 0; i < 16; ++i) {
      auto* s = engine.scenes()
                    .activeScene()
                    .CreateGameObject("voice")
                    ->AddComponent<engine::AudioSource>();
      s->clip.Set(engine::SoundLibrary::Find(names[i]), names[i]);
      s->loop = true;
      s->volume = 0.5f;
      s->Play();
    }
    Tick();
  }
  void Tick() {
    platform.Advance(engine::HeadlessPlatform::kFrameTime);
    engine.Tick();
  }
};

// The device callback's work per 1024-frame buffer (21 ms of sound); core_pct is the share of
// one core that real-time playback takes.
void BM_Mix16Voices(benchmark::State& state) {
  SixteenVoices voices;
  std::vector<float> buffer(1024 * 2);
  voices.mixer.Mix(buffer.data(), 1024);
  double busy = 0;
  long calls = 0, allocations = 0;
  for (auto _ : state) {
    const long before = bench::allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    voices.mixer.Mix(buffer.data(), 1024);
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocations += bench::allocations.load() - before;
    benchmark::DoNotOptimize(buffer.data());
    ++calls;
  }
  state.counters["core_pct"] = 100.0 * busy / (static_cast<double>(calls) * 1024.0 / 48000.0);
  state.counters["allocs/buffer"] = static_cast<double>(allocations) / static_cast<double>(calls);
}
BENCHMARK(BM_Mix16Voices);

// The main thread's frame with sixteen playing sources and no device (headless clock).
void BM_AudioFrame16Voices(benchmark::State& state) {
  SixteenVoices voices;
  for (int i = 0; i < 5; ++i) voices.Tick();
  const long before = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    voices.Tick();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_AudioFrame16Voices);

// Every recipe of data/audio made from scratch, as at start-up.
void BM_SynthesiseAllRecipes(benchmark::State& state) {
  UseSourceTree();
  const std::vector<std::string> names = engine::SoundLibrary::RecipeNames();
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (const std::string& name : names) {
      engine::AudioClip clip =
          engine::Synthesiser::FromFile(engine::DataPaths::Data("audio/" + name + ".json"), name);
      seconds += clip.length();
      benchmark::DoNotOptimize(clip.samples());
    }
  }
  state.counters["recipes"] = static_cast<double>(names.size());
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesiseAllRecipes)->Unit(benchmark::kMillisecond);

}  // namespace
