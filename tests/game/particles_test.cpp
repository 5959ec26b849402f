// The particle pool: one stack per effect template, effects recoloured for each caller and
// returned by themselves once they have died out; and the shipped effect templates.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/data/PrefabLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/ConfigLoader.h"
#include "game/config/ConfigParticles.h"
#include "game/flow/ParticlesLogic.h"

namespace {

using game::ParticleElement;

// Builds only what the pool needs: a hub and a ParticlesLogic in the scene. Init runs here before
// the fixture has set any particle configuration; the tests of prefilling set one and call Init
// again.
class ParticlesTest : public gametest::GameFixture {
 protected:
  ParticlesTest() {
    hub = MakeHub(std::make_shared<game::ConfigLevel>());
    particles = scene().CreateGameObject("Particles")->AddComponent<game::ParticlesLogic>();
    hub->particlesLogic = particles;
    particles->Init();
  }

  // A one-shot burst that lives `lifetime` seconds, or a template with no system at all.
  ParticleElement* MakeTemplate(const std::string& name, bool withSystem = true,
                                float lifetime = 0.3f) {
    engine::GameObject* t = catalog.prefabs().Create("test/" + name);
    auto* element = t->AddComponent<ParticleElement>();
    // With looping off and the steady rate at zero, the burst is the only emission, so the effect
    // is over once its particles have lived out their time. Three frames are 0.1 s, so the default
    // 0.3 s is nine frames, well within the Step(20) the tests use to wait for it.
    if (withSystem) {
      auto* ps = t->AddComponent<engine::ParticleSystem>();
      ps->main.looping = false;
      ps->main.duration = 0.1f;
      ps->main.startLifetime = lifetime;
      ps->emission.rateOverTime = 0.0f;
      ps->emission.bursts = {engine::ParticleBurst{0.0f, 5, 5, 1, 0.01f}};
      // Left unset for a template without a system, so the element then has nothing that could
      // report the effect as finished.
      element->ps = ps;
    }
    return element;
  }

  // The idle copies of one template, keyed by its game object. The lookup adds an empty stack when
  // there is none, so a test that a stack was never made has to use count instead.
  std::vector<ParticleElement*>& Stack(const ParticleElement* t) {
    return particles->particles[t->gameObject()];
  }

  static glm::vec2 Pos(const ParticleElement* e) {
    const glm::vec3 p = e->transform()->position();
    return {p.x, p.y};
  }

  game::LevelHub* hub = nullptr;
  game::ParticlesLogic* particles = nullptr;
};

// The second effect is shown while the first still burns, so the stack is empty and another copy
// has to be made. Both return to the stack when they die out, and a later show takes one from
// there.
TEST_F(ParticlesTest, TwoEffectsAtOnceUseTwoObjectsThatComeBackToOneStack) {
  ParticleElement* t = MakeTemplate("burst");
  ParticleElement* a = particles->ShowParticles(t, {1.0f, 2.0f}, glm::vec4(1.0f), glm::vec4(1.0f));
  ParticleElement* b = particles->ShowParticles(t, {3.0f, 4.0f}, glm::vec4(1.0f), glm::vec4(1.0f));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  for (ParticleElement* e : {a, b}) {
    EXPECT_TRUE(e->gameObject()->activeInHierarchy());
    EXPECT_EQ(e->transform()->parent(), particles->transform());
    EXPECT_EQ(e->sourceTemplate, t->gameObject());
    EXPECT_TRUE(e->ps->IsAlive());
  }
  EXPECT_EQ(Pos(a), glm::vec2(1.0f, 2.0f));
  EXPECT_EQ(Pos(b), glm::vec2(3.0f, 4.0f));

  Step(3);  // 0.1 s: still burning
  EXPECT_TRUE(a->gameObject()->activeSelf());
  // 18 frames in all, or 0.6 s.
  Step(15);  // past the particles' 0.3 s
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(b->gameObject()->activeSelf());
  ASSERT_EQ(Stack(t).size(), 2u);

  // Shown again: the same objects, restarted where they are wanted now, and nothing new.
  const size_t children = particles->transform()->childCount();
  ParticleElement* c = particles->ShowParticles(t, {5.0f, 6.0f}, glm::vec4(1.0f), glm::vec4(1.0f));
  EXPECT_TRUE(c == a || c == b);
  EXPECT_EQ(Pos(c), glm::vec2(5.0f, 6.0f));
  EXPECT_TRUE(c->ps->IsAlive());
  // The stack holds only idle copies: two had come back and one is out again.
  EXPECT_EQ(Stack(t).size(), 1u);
  EXPECT_EQ(particles->transform()->childCount(), children);
}

// The sparks effect must be finished and idle before smoke is shown; only then could a pool that
// mixed up its templates hand out the wrong object.
TEST_F(ParticlesTest, EachTemplateHasItsOwnStack) {
  ParticleElement* sparks = MakeTemplate("sparks");
  ParticleElement* smoke = MakeTemplate("smoke");
  ParticleElement* s = particles->ShowParticles(sparks, {0, 0}, glm::vec4(1.0f), glm::vec4(1.0f));
  Step(20);
  ASSERT_FALSE(s->gameObject()->activeSelf());
  ParticleElement* k = particles->ShowParticles(smoke, {0, 0}, glm::vec4(1.0f), glm::vec4(1.0f));
  EXPECT_NE(k, s);
  EXPECT_EQ(k->sourceTemplate, smoke->gameObject());
  EXPECT_EQ(Stack(sparks).size(), 1u);
}

TEST_F(ParticlesTest, InitFillsEachConfiguredPoolOverTheFirstFramesSoPlayCreatesNothingUntilDry) {
  constexpr int kPerFrame = game::ParticlesLogic::kPrefillPerFrame;
  // The first frame makes kPerFrame copies and the second the remaining 2, which checks both the
  // limit per frame and that the fill carries on afterwards.
  const int pool = kPerFrame + 2;  // two frames' worth
  ParticleElement* hit = MakeTemplate("hit");
  hit->poolSize = pool;
  ParticleElement* none = MakeTemplate("none");
  auto config = std::make_shared<game::ConfigParticles>();
  config->hit = hit->gameObject();
  config->destroy = none->gameObject();  // poolSize 0: nothing waits for it
  // Set before Init, which queues the fill from this configuration; the copies themselves are made
  // in the frames that follow.
  hub->configParticles.Set(config, "test");
  particles->Init();
  EXPECT_TRUE(Stack(hit).empty()) << "nothing made inside the start's frame";
  Step();
  EXPECT_EQ(static_cast<int>(Stack(hit).size()), kPerFrame);
  EXPECT_TRUE(particles->prefilling());
  Step();
  ASSERT_EQ(static_cast<int>(Stack(hit).size()), pool);
  EXPECT_FALSE(particles->prefilling());
  // Asked through count, because Stack would create the very entry this checks for.
  EXPECT_EQ(particles->particles.count(none->gameObject()), 0u);
  for (ParticleElement* p : Stack(hit)) {
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->sourceTemplate, hit->gameObject());
    EXPECT_EQ(p->transform()->parent(), particles->transform());
  }
  const size_t children = particles->transform()->childCount();
  // No frame runs inside the loop, so no copy can return and be used twice: every call takes
  // another one from the pool until it is dry.
  for (int i = 0; i < pool; ++i)
    EXPECT_TRUE(particles->ShowParticles(hit, {1.0f, 1.0f}, glm::vec4(1.0f), glm::vec4(1.0f))
                    ->ps->IsAlive());
  EXPECT_EQ(particles->transform()->childCount(), children) << "the whole pool shown from it";
  particles->ShowParticles(hit, {1.0f, 1.0f}, glm::vec4(1.0f), glm::vec4(1.0f));
  EXPECT_EQ(particles->transform()->childCount(), children + 1) << "one more at once is new";
  Step(20);
  // The extra copy stays as well, so the pool keeps the largest number that was ever needed at
  // once.
  EXPECT_EQ(static_cast<int>(Stack(hit).size()), pool + 1);
}

// An effect wanted before the first prefill frame finds an empty stack and gets a copy of its own.
// That copy isn't counted against the configured 3, so the pool ends with 3 + 1 = 4.
TEST_F(ParticlesTest, AnEffectShownWhileItsPoolFillsIsCopiedAndTheRestStillArrive) {
  ParticleElement* hit = MakeTemplate("hit");
  hit->poolSize = 3;
  auto config = std::make_shared<game::ConfigParticles>();
  config->hit = hit->gameObject();
  hub->configParticles.Set(config, "test");
  particles->Init();
  ParticleElement* early =
      particles->ShowParticles(hit, {1.0f, 1.0f}, glm::vec4(1.0f), glm::vec4(1.0f));
  ASSERT_NE(early, nullptr);
  EXPECT_TRUE(early->ps->IsAlive());
  // Makes all the outstanding copies at once, without waiting for frames; the early effect is
  // still out, so the stack holds just the 3.
  particles->FinishPrefill();
  EXPECT_EQ(Stack(hit).size(), 3u);
  Step(20);  // the early one died out and joined them
  EXPECT_EQ(Stack(hit).size(), 4u);
}

// Without a particle system nothing tells when the effect is over, so it is never switched off or
// returned: after 60 frames, or 2 s, it is still active and its stack is empty.
TEST_F(ParticlesTest, AnEffectWithoutASystemStaysOn) {
  ParticleElement* t = MakeTemplate("still", false);
  ParticleElement* e = particles->ShowParticles(t, {2.0f, 2.0f}, glm::vec4(1.0f), glm::vec4(1.0f));
  ASSERT_NE(e, nullptr);
  Step(60);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  EXPECT_TRUE(Stack(t).empty());
}

TEST_F(ParticlesTest, EachShowTakesTheColoursOfItsCaller) {
  ParticleElement* t = MakeTemplate("burst");
  // Red and blue share no channel, so the blend of a particle can be read from its colour.
  const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
  ParticleElement* first = particles->ShowParticles(t, {0, 0}, red, blue);
  const engine::ParticleStartColor& c = first->ps->main.startColor;
  EXPECT_EQ(c.mode, engine::ParticleColorMode::RandomBetweenTwoColors);
  EXPECT_EQ(c.minColor, red);
  EXPECT_EQ(c.maxColor, blue);
  // Every particle is a blend of the two.
  Step(1);
  // With no particles the loop below would pass without checking anything.
  ASSERT_GT(first->ps->particleCount(), 0);
  for (int i = 0; i < first->ps->particleCount(); ++i) {
    const glm::vec4 p = first->ps->particles()[i].startColor;
    // A blend a quarter of the way from red to blue has r 0.75 and b 0.25. The sum stays 1
    // wherever between the two the particle falls, and green stays 0.
    EXPECT_FLOAT_EQ(p.r + p.b, 1.0f);
    EXPECT_FLOAT_EQ(p.g, 0.0f);
  }
  // The effect has to be back in its stack, so that the next show reuses the same object and must
  // replace the old colours on it.
  Step(20);
  ASSERT_FALSE(first->gameObject()->activeSelf());
  ParticleElement* again = particles->ShowParticles(t, {0, 0}, green, white);
  ASSERT_EQ(again, first);
  EXPECT_EQ(again->ps->main.startColor.minColor, green);
  EXPECT_EQ(again->ps->main.startColor.maxColor, white);
  // The template keeps its own look.
  EXPECT_EQ(t->ps->main.startColor.mode, engine::ParticleColorMode::Constant);
}

// Every effect of the particle configuration plays and dies out by itself, or its pool would
// grow with every hit.
TEST_F(ParticlesTest, EveryShippedEffectPlaysAndComesBack) {
  game::ConfigParticles config;
  // Loaded into a local record and not set on the hub, so nothing is prefilled and the one copy
  // shown is all that each stack should hold at the end.
  game::ConfigLoader::Load(game::ConfigLoader::PathOf("particles"), config);
  const struct {
    const char* name;
    engine::GameObject* object;
  } effects[] = {{"shipHeal", config.shipHeal},
                 {"hit", config.hit},
                 {"destroy", config.destroy},
                 {"shipLoseCoins", config.shipLoseCoins},
                 {"shipGainCoins", config.shipGainCoins},
                 {"runeDestroy", config.runeDestroy},
                 {"bossDestroy", config.bossDestroy},
                 {"bulletReflect", config.bulletReflect},
                 {"bulletAbsorb", config.bulletAbsorb},
                 {"enemyLaserCharged", config.enemyLaserCharged}};
  for (const auto& e : effects) {
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.object, nullptr);
    const ParticleElement* t = e.object->GetComponent<ParticleElement>();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->ps, nullptr);
    EXPECT_EQ(t->ps->gameObject(), e.object);
    ParticleElement* shown = particles->ShowParticles(e.object, {5.0f, 9.0f}, glm::vec4(1, 0, 0, 1),
                                                      glm::vec4(0, 0, 1, 1));
    ASSERT_NE(shown, nullptr);
    Step(2);
    EXPECT_GT(shown->ps->particleCount(), 0) << "shows something at once";
    int frames = 0;
    // The frame limit keeps an effect that never ends from hanging the test; 150 frames are 5 s.
    while (shown->gameObject()->activeSelf() && frames < 150) {
      Step(1);
      ++frames;
    }
    EXPECT_LT(frames, 150) << "still alive after 5 seconds";
    // Being inactive isn't enough: the copy must also be back in its own template's stack.
    EXPECT_EQ(particles->particles[e.object].size(), 1u);
  }
}

}  // namespace
