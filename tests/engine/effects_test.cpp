/*
 * Tests the visual effects components by stepping time and reading back their state or the
 * geometry they collect. Particle systems are counted over bursts, rates, pauses and stops;
 * animators are read from JSON, driven through integer parameters and checked by the transforms
 * and opacities they pose; trails and lines are compared vertex by vertex in a RenderList. The
 * fixtures create most objects inactive, fill in the fields and only then activate them, since
 * activation is what starts playback. Animation files are written into a temporary data root that
 * is removed after each test. Unless a step length is given, a frame lasts 1/30 s.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"
#include "engine/data/ObjectLoader.h"
#include "engine/render/Animator.h"
#include "engine/render/IAlphaTarget.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

using engine::Animator;
using engine::GameObject;
using engine::LineRenderer;
using engine::ParticleSimulationSpace;
using engine::ParticleSystem;
using engine::RenderList;
using engine::TrailRenderer;

namespace {

// Opacity the animator drives, standing in for the UI graphics that implement the interface.
class AlphaProbe : public engine::Component, public engine::IAlphaTarget {
 public:
  // Starts outside the range of opacity, so a probe that no track has reached is easy to tell from
  // one set to 0.
  float alpha = -1.0f;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

// Red sits in the lowest byte and alpha in the highest. 0x80FF0000 unpacks to blue 1 and alpha 128
// / 255, with red and green 0. The value is unsigned, so the last shift needs no mask.
glm::vec4 Unpack(uint32_t c) {
  return glm::vec4(c & 255u, (c >> 8) & 255u, (c >> 16) & 255u, c >> 24) / 255.0f;
}

// Reads designer fields the way the scene loader does.
template <class T>
void ReadFields(T& component, const std::string& json) {
  const nlohmann::json parsed = nlohmann::json::parse(json);  // the reader keeps pointers into it
  engine::JsonReader reader(parsed, "test.json", "", nullptr);
  component.Fields(reader);
  reader.Finish();
}

// Looks at error lines only; a warning with the same text does not count.
bool Logged(const std::string& fragment) {
  for (const engine::LogLine& line : engine::Log::Lines())
    if (line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos)
      return true;
  return false;
}

// Turns a component into text through its own Fields, so two components can be compared without an
// equality operator.
std::string FieldsJson(engine::Component& c) {
  engine::JsonWriter w;
  c.Fields(w);
  return w.result().dump();
}

class EffectsTest : public enginetest::EngineFixture {
 protected:
  EffectsTest() {
    // Cloning needs the data names; the engine may already list them.
    engine::ComponentRegistry& r = catalog.registry();
    // Registering is skipped for names already present, which lets this fixture work with or
    // without the engine's own list.
    if (!r.Has("ParticleSystem")) r.Register<ParticleSystem>("ParticleSystem");
    if (!r.Has("Animator")) r.Register<Animator>("Animator");
    if (!r.Has("TrailRenderer")) r.Register<TrailRenderer>("TrailRenderer");
    if (!r.Has("LineRenderer")) r.Register<LineRenderer>("LineRenderer");
  }

  // A still, silent system on a new inactive object: the test sets it up, then activates it.
  ParticleSystem* MakeSystem(const std::string& name, GameObject* parent = nullptr) {
    // The inactive object keeps the system from waking with default settings. Speed and rate are
    // zeroed too, so a test sees only the particles it asks for, and they stay where they appear.
    GameObject* g = Create(name, parent, false);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0.0f;
    ps->emission.rateOverTime = 0.0f;
    return ps;
  }
  static void Burst(ParticleSystem* ps, int count, float lifetime) {
    ps->main.startLifetime = lifetime;
    // The burst fires at time 0, once, with minimum and maximum count equal so that the number is
    // exact rather than random. The interval of 0.01 has no effect with a single cycle.
    ps->emission.bursts = {{0.0f, count, count, 1, 0.01f}};
  }
  // A one-shot burst system, active and playing.
  ParticleSystem* PlayingBurst(const std::string& name, int count, float lifetime,
                               GameObject* parent = nullptr) {
    ParticleSystem* ps = MakeSystem(name, parent);
    ps->main.looping = false;
    ps->main.duration = 0.1f;
    Burst(ps, count, lifetime);
    ps->gameObject()->SetActive(true);
    // Activation alone starts nothing, as playOnAwake is off; passing false plays this system
    // without its children.
    ps->Play(false);
    return ps;
  }
  Animator* LoadAnimator(GameObject* g, const std::string& json) {
    auto* a = g->AddComponent<Animator>();
    ReadFields(*a, json);
    return a;
  }
};

// ---------------------------------------------------------------------------------------------
// Particle systems

TEST_F(EffectsTest, BurstIsAliveForItsLifetimeThenStopsByItself) {
  // The cycle of 0.5 s ends well before the particles do at 1 s. After 1 + 28 frames, 0.97 s,
  // emission is over but all twelve still show, so the system counts as playing. Two more frames
  // reach 1.03 s and it stops by itself.
  ParticleSystem* ps = MakeSystem("Hit");
  ps->main.looping = false;
  ps->main.duration = 0.5f;
  Burst(ps, 12, 1.0f);
  ps->gameObject()->SetActive(true);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  EXPECT_TRUE(ps->IsAlive());
  Step(1);
  EXPECT_EQ(ps->particleCount(), 12);
  Step(28);  // past the half-second cycle, short of the one-second lifetime
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive()) << "particles still showing";
  EXPECT_EQ(ps->particleCount(), 12);
  Step(2);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());
  Step(40);
  EXPECT_EQ(ps->particleCount(), 0) << "a finished one-shot stays finished";
}

TEST_F(EffectsTest, LoopingSystemLivesUntilStoppedThenDiesOut) {
  ParticleSystem* ps = MakeSystem("Dust");
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 0.5f;
  ps->main.startSpeed = 1.0f;
  ps->emission.rateOverTime = 20.0f;
  ps->gameObject()->SetActive(true);
  ps->Play();
  // Three seconds are many lifetimes, so births and deaths balance at 20 per second * 0.5 s = 10.
  // One more or less is allowed because the frames do not line up with the emission times.
  Step(90);
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_NEAR(ps->particleCount(), 10, 1) << "rate x lifetime";

  // Pause freezes everything; Play carries on from there.
  ps->Pause();
  const int frozen = ps->particleCount();
  // The position is copied, not referenced, so it can be compared after the pause and again after
  // resuming. The particles move at speed 1, so a single frame changes it.
  const glm::vec3 first = ps->particles()[0].position;
  Step(60);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), frozen);
  EXPECT_EQ(ps->particles()[0].position, first);
  ps->Play();
  Step(1);
  EXPECT_NE(ps->particles()[0].position, first);

  // Clear empties a playing system, which goes on emitting.
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->IsAlive());
  Step(3);
  EXPECT_GT(ps->particleCount(), 0);

  // Refills the system after Clear, so the stop happens with particles of many ages. Nine frames
  // later, at 0.3 s, some have died and some remain; after 16 frames, 0.53 s, even the youngest
  // has passed its half second.
  Step(30);
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_TRUE(ps->IsAlive()) << "a stop lets the particles live on";
  const int atStop = ps->particleCount();
  Step(9);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_LT(ps->particleCount(), atStop) << "no new particles after a stop";
  Step(7);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  Step(10);
  // The first argument includes the children and the second removes the particles, so nothing is
  // left to keep the system alive.
  ps->Stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive()) << "stop with clear ends the effect at once";
}

// The three lifetimes differ so that the systems run out at different times. After ten frames,
// 0.33 s, the parent's 0.2 s particles are gone while the child's and the grandchild's still show,
// which separates IsAlive(false) from the default that asks the children too.
TEST_F(EffectsTest, ChildSystemsPlayStopAndClearWithTheParent) {
  ParticleSystem* parent = MakeSystem("Explosion");
  ParticleSystem* child = MakeSystem("Sparks", parent->gameObject());
  ParticleSystem* grandchild = MakeSystem("Smoke", child->gameObject());
  for (ParticleSystem* ps : {parent, child, grandchild}) {
    ps->main.looping = false;
    ps->main.duration = 0.1f;
    ps->gameObject()->SetActive(true);
  }
  Burst(parent, 5, 0.2f);
  Burst(child, 3, 1.0f);
  Burst(grandchild, 2, 0.5f);

  parent->Play();
  Step(1);
  EXPECT_EQ(parent->particleCount(), 5);
  EXPECT_EQ(child->particleCount(), 3);
  EXPECT_EQ(grandchild->particleCount(), 2);
  Step(9);
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive()) << "alive while a child still shows particles";

  parent->Clear();
  EXPECT_EQ(child->particleCount() + grandchild->particleCount(), 0);
  parent->Stop(true, true);
  EXPECT_FALSE(parent->IsAlive());

  // Everything was stopped and cleared above, so a child that started here could only have been
  // started by this call.
  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_TRUE(child->isStopped()) << "without children only the parent plays";
  parent->Stop(true, true);

  parent->Play();
  Step(1);
  parent->Stop();
  EXPECT_TRUE(child->isStopped() && grandchild->isStopped());
  EXPECT_GT(child->particleCount(), 0) << "a plain stop keeps the children's particles";
  // A switched-off child is frozen and must not hold the effect back from its pool.
  child->gameObject()->SetActive(false);
  Step(10);
  EXPECT_GT(child->particleCount(), 0);
  EXPECT_FALSE(parent->IsAlive());
}

// Each particle has to lie on the straight line between the two colours. Choosing every channel at
// random separately would also stay within range, but would fail the comparison with the mix.
TEST_F(EffectsTest, TwoColourStartColourIsOneBlendOfTheTwo) {
  ParticleSystem* ps = MakeSystem("Coins");
  const glm::vec4 a(1.0f, 0.0f, 0.0f, 1.0f), b(0.0f, 0.5f, 1.0f, 0.5f);
  ps->main.startColor.mode = engine::ParticleColorMode::RandomBetweenTwoColors;
  ps->main.startColor.minColor = a;
  ps->main.startColor.maxColor = b;
  ps->main.startLifetime = 1.0f;
  ps->gameObject()->SetActive(true);
  // Emit creates the particles at once, without Play and without a frame.
  ps->Emit(300);
  ASSERT_EQ(ps->particleCount(), 300);

  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < ps->particleCount(); ++i) {
    const glm::vec4 c = ps->particles()[i].startColor;
    const float f = c.b;  // b's blue is 1 and a's is 0, so blue is the blend factor
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
    const glm::vec4 expected = glm::mix(a, b, f);
    for (int k = 0; k < 4; ++k)
      ASSERT_NEAR(c[k], expected[k], 1e-5f) << "particle " << i << " channel " << k;
  }
  // With 300 draws the blend factors should spread over nearly the whole range; a constant or a
  // narrow band would fail here.
  EXPECT_LT(lowest, 0.1f);
  EXPECT_GT(highest, 0.9f);

  // Drawn colour: the start colour times the gradient over the particle's life.
  ps->colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
  ps->Play(false);
  // Half a second into a one-second life the gradient has brought the alpha down to about half, so
  // a fully opaque red particle is drawn with alpha 0.5 and red 0.5.
  Step(15);
  RenderList list;
  ps->Collect(list, {});
  ASSERT_EQ(list.vertices().size(), static_cast<size_t>(ps->particleCount()) * 4);
  for (int i = 0; i < ps->particleCount(); ++i) {
    const ParticleSystem::Particle& p = ps->particles()[i];
    // Four vertices per particle, in the order of the particles, put particle i's first vertex at
    // 4 * i. The tolerance is one step of the 8-bit colour channels.
    glm::vec4 drawn = Unpack(list.vertices()[static_cast<size_t>(i) * 4].color);
    glm::vec4 straight = p.startColor * glm::vec4(1.0f, 1.0f, 1.0f, 1.0f - p.age / p.lifetime);
    EXPECT_NEAR(drawn.a, straight.a, 1.0f / 255.0f);
    EXPECT_NEAR(drawn.r, straight.r * straight.a, 1.0f / 255.0f) << "premultiplied";
  }
}

TEST_F(EffectsTest, SameVisualSeedGivesTheSameSparksAndGameplayDrawsAreUntouched) {
  int made = 0;
  auto run = [&](uint64_t seed) {
    engine::Random::InitState(seed);
    // A copy of the gameplay stream taken before the run. If the particles left the real stream
    // alone, both give the same next number afterwards.
    const engine::RandomStream gameplay = engine::Random::Gameplay();
    // The counter keeps the object names distinct across the three runs.
    ParticleSystem* ps = MakeSystem("Spray" + std::to_string(made++));
    // Every setting that can vary is given a range, so the compared values depend on many draws
    // and on their order.
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->main.startLifetime = {1.0f, 2.0f};
    ps->main.startSpeed = {1.0f, 3.0f};
    ps->main.startSize = {0.1f, 1.0f};
    ps->main.startRotation = {0.0f, 360.0f};
    ps->main.startColor.mode = engine::ParticleColorMode::RandomBetweenTwoColors;
    ps->main.startColor.minColor = glm::vec4(0, 0, 0, 1);
    ps->main.gravityModifier = 0.5f;
    ps->shape.shapeType = engine::ParticleShapeType::Circle;
    ps->emission.rateOverTime = 50.0f;
    ps->emission.bursts = {{0.0f, 5, 15, 1, 0.01f}};
    ps->gameObject()->SetActive(true);
    ps->Play();
    Step(20);
    std::vector<float> out;
    for (int i = 0; i < ps->particleCount(); ++i) {
      const ParticleSystem::Particle& p = ps->particles()[i];
      out.insert(out.end(), {p.position.x, p.position.y, p.startSize, p.rotation, p.startColor.r});
    }
    // Switched off so that this system does not go on emitting, and drawing random numbers, during
    // the next run.
    ps->gameObject()->SetActive(false);
    engine::RandomStream untouched = gameplay;
    EXPECT_EQ(engine::Random::Gameplay().NextU32(), untouched.NextU32())
        << "particles drew from the gameplay stream";
    return out;
  };
  std::vector<float> first = run(5);
  EXPECT_FALSE(first.empty());
  // Exact equality of floats is intended: the same seed and the same frames must repeat each draw.
  EXPECT_EQ(run(5), first);
  EXPECT_NE(run(6), first);
}

TEST_F(EffectsTest, EmissionTimingOfBurstsRateLoopsAndDelay) {
  struct Case {
    const char* what;
    bool looping;
    float duration;
    float startDelay;
    float rate;
    engine::ParticleBurst burst;  // count 0: none
    float seconds;
    int expected;
  };
  // clang-format off
  const Case cases[] = {
      {"one-shot burst not yet due", false, 1.0f, 0.0f, 0.0f, {0.5f, 3, 3, 1, 0.01f}, 0.4f, 0},
      {"one-shot burst due", false, 1.0f, 0.0f, 0.0f, {0.5f, 3, 3, 1, 0.01f}, 0.6f, 3},
      {"burst repeats every loop", true, 1.0f, 0.0f, 0.0f, {0.5f, 3, 3, 1, 0.01f}, 2.6f, 9},
      {"delay holds the cycle back", false, 1.0f, 1.0f, 0.0f, {0.5f, 3, 3, 1, 0.01f}, 1.4f, 0},
      {"delayed burst", false, 1.0f, 1.0f, 0.0f, {0.5f, 3, 3, 1, 0.01f}, 1.6f, 3},
      {"burst cycles", false, 1.0f, 0.0f, 0.0f, {0.0f, 3, 3, 3, 0.1f}, 0.25f, 9},
      {"endless cycles end with the cycle", false, 1.0f, 0.0f, 0.0f, {0.0f, 3, 3, 0, 0.3f}, 2.0f, 12},
      {"rate over a one-shot", false, 1.0f, 0.0f, 10.0f, {0.0f, 0, 0, 1, 0.01f}, 3.0f, 10},
      {"rate carries fractions across loops", true, 0.35f, 0.0f, 10.0f, {0.0f, 0, 0, 1, 0.01f}, 3.55f, 35},
  };
  // clang-format on
  int n = 0;
  for (const Case& c : cases) {
    ParticleSystem* ps = MakeSystem("Timing" + std::to_string(n++));
    ps->main.looping = c.looping;
    ps->main.duration = c.duration;
    ps->main.startDelay = c.startDelay;
    // The lifetime outlasts every case, so the count is the total emitted so far, with none lost
    // to age.
    ps->main.startLifetime = 100.0f;
    ps->emission.rateOverTime = c.rate;
    if (c.burst.maxCount > 0) ps->emission.bursts = {c.burst};
    ps->gameObject()->SetActive(true);
    // Simulate runs the given time within the call and leaves the system paused, so no frames are
    // stepped here.
    ps->Simulate(c.seconds);
    EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    EXPECT_TRUE(ps->isPaused()) << c.what;
    ps->gameObject()->SetActive(false);
  }
}

TEST_F(EffectsTest, SimulationClockFollowsTimeScaleUnscaledTimeAndSpeed) {
  struct Case {
    bool useUnscaledTime;
    float simulationSpeed;
    float timeScale;
    int frames;
    bool alive;  // one-second particles
  };
  const Case cases[] = {
      {false, 1.0f, 1.0f, 18, true},  {false, 1.0f, 0.0f, 60, true},  {true, 1.0f, 0.0f, 60, false},
      {false, 2.0f, 1.0f, 18, false}, {false, 1.0f, 2.0f, 18, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each system is started at normal speed; the scale under test is set only once it is playing.
    engine::Time::SetTimeScale(1.0f);
    ParticleSystem* ps = PlayingBurst("Clock" + std::to_string(n++), 4, 1.0f);
    ps->main.useUnscaledTime = c.useUnscaledTime;
    ps->main.simulationSpeed = c.simulationSpeed;
    engine::Time::SetTimeScale(c.timeScale);
    Step(c.frames);
    EXPECT_EQ(ps->IsAlive(), c.alive) << "case " << n;
    ps->gameObject()->SetActive(false);
  }
  engine::Time::SetTimeScale(1.0f);
}

// A quad is centred on its particle, so size 2 at (1, 2) covers 0 to 2 and 1 to 3. Turned by 90
// degrees, the bottom-left corner moves to (2, 1). The 200 by 100 pixel sprite at size 1 comes out
// 2 wide and 1 high, and the single-key size curve halves the particle for its whole life.
TEST_F(EffectsTest, EachParticleIsOneQuadPlacedBySimulationSpace) {
  engine::Texture atlas;
  engine::Sprite wide;
  wide.texture = &atlas;
  wide.pixelSize = {200.0f, 100.0f};
  wide.uv = {0.25f, 0.5f, 0.75f, 1.0f};

  struct Case {
    const char* what;
    ParticleSimulationSpace space;
    float rotation;
    bool sprite;
    engine::Curve size;
    glm::vec3 moveTo;
    glm::vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left
  };
  const glm::vec3 start(1.0f, 2.0f, 0.0f);
  // clang-format off
  const Case cases[] = {
      {"local follows the object", ParticleSimulationSpace::Local, 0, false, {}, {5, 2, 0},
       {{4, 1}, {6, 1}, {6, 3}, {4, 3}}},
      {"world stays put", ParticleSimulationSpace::World, 0, false, {}, {5, 2, 0},
       {{0, 1}, {2, 1}, {2, 3}, {0, 3}}},
      {"rotation turns counter-clockwise", ParticleSimulationSpace::Local, 90, false, {}, start,
       {{2, 1}, {2, 3}, {0, 3}, {0, 1}}},
      {"sprite aspect", ParticleSimulationSpace::Local, 0, true, {}, start,
       {{0, 1.5f}, {2, 1.5f}, {2, 2.5f}, {0, 2.5f}}},
      {"size over lifetime", ParticleSimulationSpace::Local, 0, false, {{0, 0.5f}}, start,
       {{0.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 2.5f}, {0.5f, 2.5f}}},
  };
  // clang-format on
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* ps = MakeSystem("Quad" + std::to_string(n++));
    ps->transform()->SetPosition(start);
    ps->main.simulationSpace = c.space;
    ps->main.startSize = c.sprite ? 1.0f : 2.0f;
    ps->main.startRotation = c.rotation;
    ps->sizeOverLifetime = c.size;
    // With a radius of 0 the particle appears exactly at the object's position, which makes the
    // corners predictable.
    ps->shape.radius = 0.0f;
    if (c.sprite) ps->sprite.Set(&wide, "wide");
    ps->gameObject()->SetActive(true);
    ps->Emit(1);
    // Moving the object after the particle exists is what separates the two spaces: a local
    // particle goes along to x = 5, a world one stays at x = 1.
    ps->transform()->SetPosition(c.moveTo);

    RenderList list;
    ps->Collect(list, {});
    ASSERT_EQ(list.commands().size(), 1u);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.commands()[0].indexCount, 6u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(list.vertices()[static_cast<size_t>(k)].position.x, c.corners[k].x, 1e-5f)
          << "corner " << k;
      EXPECT_NEAR(list.vertices()[static_cast<size_t>(k)].position.y, c.corners[k].y, 1e-5f)
          << "corner " << k;
    }
    if (c.sprite) {
      EXPECT_EQ(list.commands()[0].texture, &atlas);
      // The sprite's rectangle is given as left, top, right, bottom with v growing downwards, so
      // the lower corner takes the larger v, 1.0.
      EXPECT_EQ(list.vertices()[0].uv, glm::vec2(0.25f, 1.0f))
          << "bottom-left of the sprite's rectangle";
      EXPECT_EQ(list.vertices()[2].uv, glm::vec2(0.75f, 0.5f));
    }
    ps->gameObject()->SetActive(false);
  }
}

// ---------------------------------------------------------------------------------------------
// Animators

TEST_F(EffectsTest, AnimStateSelectsTheFirstMatchingStateAndEnteringRestartsItsClip) {
  GameObject* g = Create("Panel", nullptr, false);
  // States are tried in order and one without "when" matches any value, so "rest" has to come
  // last; placed first, it would hide the others. "shadowed" has the same condition as "slide" and
  // must not be reached.
  Animator* a = LoadAnimator(g, R"({"states": [
    {"name": "slide", "when": {"AnimState": 1}, "clip": {"length": 1, "tracks": [
      {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [10, 0]}]}]}},
    {"name": "shadowed", "when": {"AnimState": 1}, "clip": {"tracks": [
      {"property": "localPosition", "keys": [{"time": 0, "value": [99, 99]}]}]}},
    {"name": "grow", "when": {"AnimState": 2}, "clip": {"tracks": [
      {"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}]}},
    {"name": "rest", "clip": {"tracks": [
      {"property": "localPosition", "keys": [{"time": 0, "value": [0, -5]}, {"time": 1, "value": [0, -15]}]}]}}]})");
  g->SetActive(true);
  auto x = [&] { return g->transform().localPosition().x; };
  EXPECT_EQ(a->currentState(), 3) << "nothing else matches AnimState 0: the default";
  EXPECT_EQ(g->transform().localPosition(), glm::vec3(0, -5, 0));

  // The parameter takes effect within the call: state and pose are already new before the next
  // frame.
  a->SetInteger("AnimState", 1);
  EXPECT_EQ(a->currentState(), 0) << "first match wins";
  EXPECT_FLOAT_EQ(x(), 0.0f) << "posed at once";
  // The slide covers 10 units in a second, so two quarter-second frames reach 5. Setting the same
  // value again does not restart the clip, and the third frame goes on to 7.5.
  Step(2, 0.25);
  EXPECT_FLOAT_EQ(x(), 5.0f);
  a->SetInteger("AnimState", 1);
  Step(1, 0.25);
  EXPECT_FLOAT_EQ(x(), 7.5f) << "the same state goes on";
  Step(2, 0.25);
  EXPECT_FLOAT_EQ(x(), 10.0f) << "a clip that doesn't loop holds its end";

  a->SetInteger("AnimState", 2);
  // A quarter of the way from scale 1 to 3 is 1.5. This state has no position track, so x keeps
  // the 10 where the slide ended.
  Step(1, 0.25);
  EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(x(), 10.0f) << "tracks only touch their own property";
  a->SetInteger("AnimState", 1);
  EXPECT_FLOAT_EQ(x(), 0.0f) << "entering again starts over";
  a->SetInteger("AnimState", 7);
  EXPECT_EQ(a->currentState(), 3);
  EXPECT_EQ(a->GetInteger("AnimState"), 7);
  Step(1, 0.25);
  // Both 7 and 8 fall through to "rest", so the state does not change. Its clip has run 0.5 s in
  // all, halfway from -5 to -15; a restart at this point would give -7.5.
  a->SetInteger("AnimState", 8);
  Step(1, 0.25);
  EXPECT_FLOAT_EQ(g->transform().localPosition().y, -10.0f)
      << "a new value that keeps the state keeps its clip going";

  // An unknown parameter is reported in the log and does not throw.
  a->SetInteger("Speed", 1);
  EXPECT_TRUE(Logged("no parameter 'Speed'"));
}

TEST_F(EffectsTest, ClipTracksInterpolateChildrenAlphaAndActiveAndLoop) {
  GameObject* root = Create("Demo", nullptr, false);
  GameObject* arm = Create("Arm", root);
  GameObject* hand = Create("Hand", arm);
  GameObject* flag = Create("Flag", root);
  GameObject* glow = Create("Glow", root);
  auto* probe = root->AddComponent<AlphaProbe>();
  auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
  // Paths are relative to the animator's object, and an empty path is that object itself. The last
  // track names a child that does not exist: it must be logged while the other tracks go on
  // working.
  LoadAnimator(root, R"({"states": [{"clip": {"length": 1, "loop": true, "tracks": [
      {"path": "Arm/Hand", "property": "localEulerAngles",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
      {"path": "Flag", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
      {"path": "", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      {"path": "Glow", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
      {"path": "Missing", "property": "localPosition", "keys": [{"time": 0, "value": [1, 1]}]}]}}]})");
  root->SetActive(true);
  EXPECT_TRUE(Logged("no child 'Missing'"));

  struct Row {
    double advance;
    float angle;
    bool flagActive;
    float alpha;
  };
  // Each row first advances the clip and then gives the pose expected. The first advances nothing,
  // so it checks the pose set on activation. The fifth reaches the length of 1 s, where a looping
  // clip is back at its start, 0 degrees and not 90. The flag does not blend: it stays false until
  // its key at 0.5 s.
  const Row rows[] = {
      {0.0, 0.0f, false, 0.0f},  {0.25, 22.5f, false, 0.25f},
      {0.25, 45.0f, true, 0.5f}, {0.25, 67.5f, true, 0.75f},
      {0.25, 0.0f, false, 0.0f}, {0.25, 22.5f, false, 0.25f},  // looped round
  };
  double t = 0.0;
  for (const Row& r : rows) {
    if (r.advance > 0.0) Step(1, r.advance);
    t += r.advance;
    SCOPED_TRACE("t = " + std::to_string(t));
    EXPECT_NEAR(hand->transform().localEulerAngles().z, r.angle, 1e-4f);
    EXPECT_EQ(flag->activeSelf(), r.flagActive);
    EXPECT_NEAR(probe->alpha, r.alpha, 1e-5f);
    EXPECT_NEAR(sprite->color.a, 1.0f - r.alpha, 1e-5f) << "a sprite renderer's colour";
  }
}

// The clip moves 100 units in 10 s, so a quarter second gives 2.5. Speed 2 doubles that, and a
// time scale of 0 stops it except in unscaled mode.
TEST_F(EffectsTest, AnimatorClockFollowsUpdateModeAndSpeed) {
  struct Case {
    engine::AnimatorUpdateMode mode;
    float speed;
    float timeScale;
    float x;  // after 0.25 s of a 0 -> 10 per second slide
  };
  const Case cases[] = {
      {engine::AnimatorUpdateMode::Normal, 1.0f, 1.0f, 2.5f},
      {engine::AnimatorUpdateMode::Normal, 1.0f, 0.0f, 0.0f},
      {engine::AnimatorUpdateMode::UnscaledTime, 1.0f, 0.0f, 2.5f},
      {engine::AnimatorUpdateMode::Normal, 2.0f, 1.0f, 5.0f},
  };
  for (const Case& c : cases) {
    GameObject* g = Create("Slider", nullptr, false);
    Animator* a = LoadAnimator(g, R"({"states": [{"clip": {"tracks": [{"property": "localPosition",
        "keys": [{"time": 0, "value": [0, 0]}, {"time": 10, "value": [100, 0]}]}]}}]})");
    a->updateMode = c.mode;
    a->speed = c.speed;
    g->SetActive(true);
    engine::Time::SetTimeScale(c.timeScale);
    Step(1, 0.25);
    EXPECT_FLOAT_EQ(g->transform().localPosition().x, c.x)
        << "speed " << c.speed << ", time scale " << c.timeScale;
    engine::Time::SetTimeScale(1.0f);
    g->SetActive(false);
  }
}

// Points the data root at a temporary directory named after the running test, so each test finds
// only the files it wrote.
class EffectsDataTest : public EffectsTest {
 protected:
  // The old root is read in the initialiser list, before the body replaces it, so that the
  // destructor can put it back.
  EffectsDataTest() : oldRoot_(engine::DataPaths::root()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(::testing::TempDir()) /
            (std::string("velmaric_effects_") + info->name());
    // Clears away what an interrupted earlier run may have left, then creates the fx directory, as
    // opening a file for writing does not create missing directories.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data/animations/fx");
    engine::DataPaths::SetRoot(root_.string());
  }
  ~EffectsDataTest() override {
    engine::DataPaths::SetRoot(oldRoot_);
    std::filesystem::remove_all(root_);
  }
  void WriteClip(const std::string& name, const std::string& json) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(root_ / "data/animations" / (name + ".json")) << json;
  }

  std::filesystem::path root_;
  std::string oldRoot_;
};

TEST_F(EffectsDataTest, ClipsComeFromAnimationFilesByName) {
  WriteClip("fx/pulse", R"({"length": 2, "tracks": [{"property": "localScale",
      "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 2, "value": [2, 2, 2]}]}]})");
  GameObject* g = Create("Pulse", nullptr, false);
  LoadAnimator(g, R"({"states": [{"when": {"AnimState": 0}, "clipAsset": "fx/pulse"}]})");
  g->SetActive(true);
  Step(1, 0.25);
  // The clip lasts 2 s, so after 0.25 s an eighth of the way from 1 to 2 is done: 1.125.
  EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.125f);
}

// An error inside a clip file is reported with that file and the path within it, while a clip that
// cannot be found is reported at the clipAsset field that named it.
TEST_F(EffectsDataTest, BadEffectDataNamesTheFileAndPath) {
  WriteClip("fx/broken",
            R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": true}]}]})");
  struct Case {
    bool animator;
    const char* json;
    const char* file;  // suffix
    const char* path;
    const char* problem;
  };
  // clang-format off
  const Case cases[] = {
      {true, R"({"states": [{"when": {"AnimStat": 1}}]})",
       "test.json", "/states/0/when/AnimStat", "unknown field"},
      {true, R"({"states": [{"clip": {"tracks": [{"property": "colour"}]}}]})",
       "test.json", "/states/0/clip/tracks/0/property", "unknown animated property"},
      {true, R"({"states": [{"clip": {"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": [1, 2]}]}]}}]})",
       "test.json", "/states/0/clip/tracks/0/keys/0/value", "expected number"},
      {true, R"({"states": [{"clipAsset": "fx/missing"}]})",
       "test.json", "/states/0/clipAsset", "unknown animation clip"},
      {true, R"({"states": [{"clipAsset": "fx/broken"}]})",
       "animations/fx/broken.json", "/tracks/0/keys/0/value", "expected number"},
      {false, R"({"main": {"simulationSpace": "global"}})",
       "test.json", "/main/simulationSpace", "unknown simulation space (local or world) 'global'"},
      {false, R"({"shape": {"shapeType": "box"}})",
       "test.json", "/shape/shapeType", "circle or cone"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    GameObject* g = Create("Broken", nullptr, false);
    try {
      if (c.animator)
        ReadFields(*g->AddComponent<Animator>(), c.json);
      else
        ReadFields(*g->AddComponent<ParticleSystem>(), c.json);
      // Records the failure without leaving the function, so the remaining cases still run.
      ADD_FAILURE() << "loaded without an error";
    } catch (const engine::DataError& e) {
      const std::string file = e.file();
      // Compares the end of the file name, since the temporary root comes first. Taking the
      // smaller length keeps substr within a name shorter than the expected ending.
      EXPECT_EQ(file.substr(file.size() - std::min(file.size(), std::strlen(c.file))), c.file);
      EXPECT_EQ(e.jsonPath(), c.path);
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

// The values set here are meant to differ from the defaults, so a field lost in copying would
// leave a visible difference.
TEST_F(EffectsTest, CopiesOfEffectsKeepEveryDesignerField) {
  GameObject* g = Create("Template", nullptr, false);
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.startColor.mode = engine::ParticleColorMode::RandomBetweenTwoColors;
  ps->main.startColor.minColor = glm::vec4(0.25f, 0.5f, 0.75f, 1.0f);
  ps->main.startLifetime = {0.5f, 1.5f};
  ps->emission.bursts = {{0.1f, 3, 6, 2, 0.2f}};
  ps->shape.shapeType = engine::ParticleShapeType::Circle;
  ps->shape.emitFrom = engine::ParticleEmitFrom::Edge;
  ps->colorOverLifetime = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(0.0f)}};
  ps->sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  ps->sortingOrder = 4;
  // The first state has two conditions, so the copy must keep the whole list and its order, not
  // just one entry.
  Animator* a = LoadAnimator(
      g, R"({"parameters": [{"name": "AnimState", "value": 0}, {"name": "Step", "value": 2}],
      "speed": 1.5, "updateMode": "unscaledTime", "states": [
      {"name": "a", "when": {"AnimState": 1, "Step": 2}, "clip": {"loop": true, "tracks": [
        {"path": "", "property": "active", "keys": [{"time": 0, "value": true}]}]}},
      {"name": "b"}]})");
  auto* trail = g->AddComponent<TrailRenderer>();
  trail->time = 0.75f;
  trail->widthCurve = {{0.0f, 0.3f}, {1.0f, 0.1f}};
  trail->colorGradient = {{0.5f, glm::vec4(1, 0, 0, 1)}};
  trail->emitting = false;
  auto* line = g->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {1, 2, 3}};
  line->useWorldSpace = false;
  line->loop = true;
  line->endColor = glm::vec4(0, 1, 0, 0.5f);

  GameObject* copy = engine::Instantiate(g);
  const std::vector<std::unique_ptr<engine::Component>>& from = g->components();
  const std::vector<std::unique_ptr<engine::Component>>& to = copy->components();
  ASSERT_EQ(from.size(), to.size());
  // Both sides are written through the same Fields, so a member it does not visit would be missing
  // from both texts. The checks that follow therefore look at some of the copied members directly.
  for (size_t i = 0; i < from.size(); ++i) EXPECT_EQ(FieldsJson(*to[i]), FieldsJson(*from[i]));

  auto* copied = copy->GetComponent<Animator>();
  ASSERT_EQ(copied->states.size(), 2u);
  ASSERT_EQ(copied->states[0].when.size(), 2u) << FieldsJson(*a);
  EXPECT_EQ(copied->states[0].when[1].parameter, "Step");
  EXPECT_EQ(copy->GetComponent<ParticleSystem>()->main.simulationSpace.get(),
            ParticleSimulationSpace::World);
}

// ---------------------------------------------------------------------------------------------
// Trails and lines

class TrailTest : public EffectsTest {
 protected:
  // Frames of 1/8 s, exact in binary, so ages compare exactly.
  static constexpr double kFrame = 0.125;

  // Points live for 0.5 s, which is four frames of this fixture, and a new one needs a move of at
  // least 0.1.
  TrailRenderer* MakeTrail() {
    GameObject* g = Create("Bullet");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    return trail;
  }
  void MoveTo(TrailRenderer* trail, float x) { trail->transform()->SetPosition({x, 0.0f, 0.0f}); }
};

// The points at 0, 1 and 2 are laid in frames one to three; the move to 2.05 is too short to add
// another. In frame five the first is exactly 0.5 s old and goes, so a point expires on reaching
// its time, not after passing it.
TEST_F(TrailTest, PointsExpireAfterTheirTimeAndClearForgetsThem) {
  TrailRenderer* trail = MakeTrail();
  for (float x : {0.0f, 1.0f, 2.0f, 2.05f}) {
    MoveTo(trail, x);
    Step(1, kFrame);
  }
  EXPECT_EQ(trail->positionCount(), 3) << "a move shorter than minVertexDistance adds no point";
  EXPECT_EQ(trail->GetPosition(0), glm::vec3(0, 0, 0));

  Step(1, kFrame);
  EXPECT_EQ(trail->positionCount(), 2) << "the first point is half a second old";
  EXPECT_EQ(trail->GetPosition(0), glm::vec3(1, 0, 0));
  Step(1, kFrame);
  EXPECT_EQ(trail->positionCount(), 1);

  trail->emitting = false;
  // No new points come in, and four frames are long enough for the last one to run out.
  Step(4, kFrame);
  EXPECT_EQ(trail->positionCount(), 0);
  RenderList list;
  trail->Collect(list, {});
  EXPECT_TRUE(list.vertices().empty()) << "a trail that stopped emitting fades away completely";

  trail->emitting = true;
  for (float x : {3.0f, 4.0f, 5.0f}) {
    MoveTo(trail, x);
    Step(1, kFrame);
  }
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  MoveTo(trail, 100.0f);
  // The old points lay at 3 to 5. Had the clear kept one, or the position it last measured from,
  // the ribbon would stretch back from 100 to there.
  Step(1, kFrame);
  MoveTo(trail, 101.0f);
  list.Clear();
  trail->Collect(list, {});
  ASSERT_FALSE(list.vertices().empty());
  for (const engine::RenderVertex& v : list.vertices())
    EXPECT_GE(v.position.x, 99.0f) << "no streak from before the clear";
}

// The trail runs along x, so a point's width shows as the difference in y between its left and
// right vertices, which are stored as neighbours.
TEST_F(TrailTest, RibbonNarrowsAndFadesWithAgeAndItsEndSlides) {
  TrailRenderer* trail = MakeTrail();
  trail->startWidth = 0.4f;
  trail->endWidth = 0.0f;
  trail->colorGradient = {{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
    MoveTo(trail, x);
    Step(1, kFrame);
  }
  // Half a frame more: the point at 0 is gone and the end sits halfway between it and 1.
  Step(1, kFrame / 2);
  RenderList list;
  trail->Collect(list, {});
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].texture, engine::WhiteTexture());
  const float xs[] = {4.0f, 3.0f, 2.0f, 1.0f, 0.5f};
  const float ages[] = {0.0625f, 0.1875f, 0.3125f, 0.4375f, 0.5f};
  ASSERT_EQ(list.vertices().size(), 10u);
  // Five points make four segments of two triangles each: 4 * 6 = 24 indices over 10 shared
  // vertices.
  EXPECT_EQ(list.commands()[0].indexCount, 24u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const engine::RenderVertex& left = list.vertices()[i * 2];
    const engine::RenderVertex& right = list.vertices()[i * 2 + 1];
    // Age as a share of the lifetime drives both width and alpha. The newest point has u = 0.125,
    // so it is 0.35 wide with alpha 0.875, and the end has neither width nor opacity.
    const float u = ages[i] / 0.5f;
    EXPECT_NEAR(left.position.x, xs[i], 1e-5f);
    EXPECT_NEAR(std::abs(left.position.y - right.position.y), 0.4f * (1.0f - u), 1e-5f);
    EXPECT_NEAR(Unpack(left.color).a, 1.0f - u, 1.0f / 255.0f);
  }
}

// Vertices come in left and right pairs. Width follows distance, not point number: 1 of 4 units
// along, it is 0.2 + 0.8 / 4 = 0.4, or 0.2 to each side. At a right-angled corner both offsets are
// lengthened to (0.1, 0.1) so that the edges stay parallel. A loop repeats its first point at the
// end, giving the square five pairs.
TEST_F(EffectsTest, LineGeometryFollowsPointsWidthsColoursAndSpace) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> points;
    bool world;
    bool loop;
    float startWidth, endWidth;
    std::vector<glm::vec2> vertices;  // left and right of each point
  };
  // clang-format off
  const Case cases[] = {
      {"straight", {{0, 0, 0}, {2, 0, 0}}, true, false, 0.5f, 0.5f,
       {{0, 0.25f}, {0, -0.25f}, {2, 0.25f}, {2, -0.25f}}},
      {"local space follows the object", {{0, 0, 0}, {2, 0, 0}}, false, false, 0.5f, 0.5f,
       {{1, 1.25f}, {1, 0.75f}, {3, 1.25f}, {3, 0.75f}}},
      {"width by distance along", {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, true, false, 0.2f, 1.0f,
       {{0, 0.1f}, {0, -0.1f}, {1, 0.2f}, {1, -0.2f}, {4, 0.5f}, {4, -0.5f}}},
      {"mitred corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true, false, 0.2f, 0.2f,
       {{0, 0.1f}, {0, -0.1f}, {0.9f, 0.1f}, {1.1f, -0.1f}, {0.9f, 1}, {1.1f, 1}}},
      {"loop closes the square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, true, 0.2f, 0.2f,
       {{0.1f, 0.1f}, {-0.1f, -0.1f}, {0.9f, 0.1f}, {1.1f, -0.1f}, {0.9f, 0.9f}, {1.1f, 1.1f},
        {0.1f, 0.9f}, {-0.1f, 1.1f}, {0.1f, 0.1f}, {-0.1f, -0.1f}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* g = Create("Beam");
    // The offset makes the two spaces differ: world points ignore it, local points are shifted by
    // (1, 1).
    g->transform().SetPosition({1.0f, 1.0f, 0.0f});
    auto* line = g->AddComponent<LineRenderer>();
    // The count has to be set first, because SetPosition accepts only indices below it.
    line->SetPositionCount(static_cast<int>(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i)
      line->SetPosition(static_cast<int>(i), c.points[i]);
    line->useWorldSpace = c.world;
    line->loop = c.loop;
    line->startWidth = c.startWidth;
    line->endWidth = c.endWidth;
    line->startColor = glm::vec4(1, 0, 0, 1);
    line->endColor = glm::vec4(0, 0, 1, 1);
    RenderList list;
    line->Collect(list, {});
    ASSERT_EQ(list.vertices().size(), c.vertices.size());
    ASSERT_EQ(list.commands().size(), 1u);
    // Each pair after the first adds one segment of six indices, so four vertices give 6 and the
    // closed square's ten give 24.
    EXPECT_EQ(list.commands()[0].indexCount, (c.vertices.size() / 2 - 1) * 6);
    for (size_t i = 0; i < c.vertices.size(); ++i) {
      EXPECT_NEAR(list.vertices()[i].position.x, c.vertices[i].x, 1e-5f) << "vertex " << i;
      EXPECT_NEAR(list.vertices()[i].position.y, c.vertices[i].y, 1e-5f) << "vertex " << i;
    }
    EXPECT_EQ(Unpack(list.vertices().front().color), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Unpack(list.vertices().back().color), glm::vec4(0, 0, 1, 1));
    g->SetActive(false);
  }

  GameObject* g = Create("Short");
  auto* line = g->AddComponent<LineRenderer>();
  line->SetPositionCount(1);
  // Index 3 lies beyond the single point. The call is logged and changes nothing, so point 0 keeps
  // its zero position.
  line->SetPosition(3, {1, 1, 1});
  EXPECT_EQ(line->GetPosition(0), glm::vec3(0.0f));
  EXPECT_TRUE(Logged("SetPosition(3)"));
  RenderList list;
  line->Collect(list, {});
  EXPECT_TRUE(list.vertices().empty()) << "one point draws nothing";
}

}  // namespace
