/*
 * Plays the sprite, canvas and mesh effects frame by frame and compares alpha, position, angles
 * and scale with what the shape gives at that moment. The fixture poses one sprite away from the
 * defaults, so an effect that resets to identity instead of the saved values shows up. A typical
 * test starts an effect, samples it partway, then lets it run out or stops it and checks the pose.
 * Completion callbacks add to a counter, which tells a finished effect from a stopped one.
 */
#include <cmath>
#include <string>

#include "BaseFixture.h"
#include "base/effects/BaseSimpleEffects.h"
#include "base/effects/BaseSimpleEffects2D.h"
#include "base/effects/BaseSimpleEffectsUI.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using base::BaseSimpleEffects;
using base::BaseSimpleEffects2D;
using base::BaseSimpleEffectsUI;
using Effect2D = BaseSimpleEffects2D::EffectType;

namespace {

// Wide enough for rounding summed over many frames, yet far below one frame of change: a flash
// moves alpha by 0.8 / 30, about 0.027, per frame.
constexpr float kEps = 2e-3f;

class SimpleEffectsTest : public basetest::BaseFixture {
 protected:
  SimpleEffectsTest() {
    sprite = Create("ship");
    renderer = sprite->AddComponent<engine::SpriteRenderer>();
    renderer->color.a = 0.8f;
    sprite->transform().SetPosition({3.0f, 4.0f, 1.0f});
    sprite->transform().SetLocalEulerAngles({10.0f, 0.0f, 30.0f});
    sprite->transform().SetLocalScale({2.0f, 2.0f, 5.0f});
  }
  // Turns seconds into whole frames at 30 per second, rounding to the nearest: without the added
  // half, a product just under 9 would truncate to 8. 0.55 s is 16.5 frames and runs as 17.
  void Seconds(float s) { Step(static_cast<int>(s * 30.0f + 0.5f)); }
  float Alpha() const { return renderer->color.a; }
  void ExpectRestored(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(Alpha(), 0.8f, kEps);
    const glm::vec3 p = sprite->transform().position(), e = sprite->transform().localEulerAngles(),
                    s = sprite->transform().localScale();
    EXPECT_NEAR(p.x, 3.0f, kEps);
    EXPECT_NEAR(p.y, 4.0f, kEps);
    EXPECT_NEAR(p.z, 1.0f, kEps);
    EXPECT_NEAR(e.x, 10.0f, kEps) << "the tilt the effect never touched stays";
    EXPECT_NEAR(e.z, 30.0f, kEps);
    EXPECT_NEAR(s.x, 2.0f, kEps);
    EXPECT_NEAR(s.z, 5.0f, kEps);
  }

  engine::GameObject* sprite;
  engine::SpriteRenderer* renderer;
  int ends = 0;
};

TEST_F(SimpleEffectsTest, FlashCyclesDownAndBackThenRestoresAndCallsBackOnce) {
  BaseSimpleEffects2D* e =
      BaseSimpleEffects2D::StartEffect(sprite, Effect2D::flash, 2, 1.0f, [this] { ++ends; });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(sprite->GetComponent<BaseSimpleEffects2D>(), e) << "added when missing";
  Seconds(0.3f);
  EXPECT_NEAR(Alpha(), 0.8f - 0.3f * 0.8f, kEps) << "down to half alpha in half a cycle";
  Seconds(0.4f);
  // 0.7 s is 0.2 s into the rising half: 0.4 + 0.16 = 0.56, the same alpha as at 0.3 s on the way
  // down.
  EXPECT_NEAR(Alpha(), 0.4f + 0.2f * 0.8f, kEps) << "and back up";
  Seconds(0.4f);  // 1.1 s
  EXPECT_TRUE(e->onEffect);
  EXPECT_EQ(e->count, 1) << "one cycle done";
  // 26 frames bring the total to 59, one short of the 60 that two cycles take, so the callback
  // must still be waiting.
  Seconds(0.85f);  // 1.95 s
  EXPECT_EQ(ends, 0);
  Seconds(0.1f);
  EXPECT_FALSE(e->onEffect) << "two cycles of one second";
  EXPECT_EQ(ends, 1);
  Seconds(1.0f);
  EXPECT_EQ(ends, 1);
  ExpectRestored("after the flash");
}

TEST_F(SimpleEffectsTest, FadesEndAtZeroAndOne) {
  BaseSimpleEffects2D::StartEffect(sprite, Effect2D::fadeout, 1, 1.0f, nullptr);
  Seconds(0.5f);
  EXPECT_NEAR(Alpha(), 0.4f, kEps);
  Seconds(0.6f);
  EXPECT_NEAR(Alpha(), 0.0f, kEps);

  // A start alpha that is neither 0 nor 1 separates the rate of the fade from its end: it climbs
  // 0.4 per second, reaches 0.2 at half time, and then finishes at 1 rather than at 0.4.
  renderer->color.a = 0.4f;
  BaseSimpleEffects2D* e =
      BaseSimpleEffects2D::StartEffect(sprite, Effect2D::fadein, 1, 1.0f, nullptr);
  EXPECT_NEAR(Alpha(), 0.0f, kEps) << "a fade in starts from nothing";
  Seconds(0.5f);
  EXPECT_NEAR(Alpha(), 0.2f, kEps) << "at the rate of the alpha it had";
  Seconds(0.6f);
  EXPECT_FALSE(e->onEffect);
  EXPECT_NEAR(Alpha(), 1.0f, kEps) << "whatever it was before";
}

TEST_F(SimpleEffectsTest, PulseAndSpinFollowTheirShape) {
  BaseSimpleEffects2D* e =
      BaseSimpleEffects2D::StartEffect(sprite, Effect2D::pulse, 1, 1.0f, nullptr);
  Seconds(0.2f);
  // Growth is linear up to an eighth at half time; 0.2 s is 0.4 of that half, giving 2 * 1.05 =
  // 2.1.
  EXPECT_NEAR(sprite->transform().localScale().x, 2.0f * (1.0f + 0.125f * 0.4f), kEps);
  Seconds(0.3f);
  // One frame changes the scale by 0.25 / 15, about 0.017, so the wider tolerance lets the turning
  // point fall a frame off.
  EXPECT_NEAR(sprite->transform().localScale().y, 2.0f * 1.125f, 0.02f) << "the peak";
  EXPECT_NEAR(sprite->transform().localScale().z, 5.0f, kEps) << "z is not pulsed";
  Seconds(0.6f);
  EXPECT_FALSE(e->onEffect);
  ExpectRestored("after the pulse");

  e->StartEffect(Effect2D::spin, 2, 2.0f, [this] { ++ends; });
  Seconds(0.5f);
  EXPECT_NEAR(sprite->transform().localEulerAngles().z, 30.0f + 90.0f, kEps);
  EXPECT_NEAR(sprite->transform().localEulerAngles().x, 10.0f, kEps);
  // 63 frames in total is 3 past the first turn; at 6 degrees a frame that gives 18, and the
  // tolerance of 7 allows one frame of difference.
  Seconds(1.6f);
  // Back to the saved angle at the end of the first turn, a few frames into the second.
  EXPECT_NEAR(sprite->transform().localEulerAngles().z, 30.0f + 18.0f, 7.0f);
  Seconds(2.0f);
  EXPECT_EQ(ends, 1);
  ExpectRestored("after the spin");
}

TEST_F(SimpleEffectsTest, CountZeroRunsUntilStoppedAndStopNeverCallsBack) {
  for (Effect2D type : {Effect2D::flash, Effect2D::pulse, Effect2D::spin, Effect2D::shake}) {
    SCOPED_TRACE(static_cast<int>(type));
    BaseSimpleEffects2D* e =
        BaseSimpleEffects2D::StartEffect(sprite, type, 0, 0.4f, [this] { ++ends; });
    EXPECT_TRUE(e->infinite);
    // 153 frames over cycles of 12 end about three quarters into a cycle, so Stop has to undo a
    // changed pose instead of finding one already at rest.
    Seconds(5.1f);
    EXPECT_TRUE(e->onEffect);
    e->Stop();
    EXPECT_FALSE(e->onEffect);
    ExpectRestored("stopped");
    e->Stop();  // idle: changes nothing
    ExpectRestored("stopped twice");
  }
  EXPECT_EQ(ends, 0);
}

TEST_F(SimpleEffectsTest, ShakeStaysWithinAHundredthAndLastsCountTimesTime) {
  BaseSimpleEffects2D* e =
      BaseSimpleEffects2D::StartEffect(sprite, Effect2D::shake, 3, 0.5f, nullptr);
  bool moved = false;
  // Three times 0.5 s is 45 frames: after 44 the shake still runs, and the two further steps carry
  // it past the end.
  for (int i = 0; i < 44; ++i) {
    Step();
    const glm::vec3 p = sprite->transform().position();
    EXPECT_LE(std::fabs(p.x - 3.0f), 0.01f + 1e-5f);
    EXPECT_NEAR(p.x - 3.0f, p.y - 4.0f, 1e-5f) << "the same offset on both axes";
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    moved = moved || p.x != 3.0f;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(e->onEffect);
  Step(2);
  EXPECT_FALSE(e->onEffect) << "three times half a second";
  ExpectRestored("after the shake");
}

TEST_F(SimpleEffectsTest, ANewEffectRestoresTheOldOneAndANegativeCountEndsEarly) {
  BaseSimpleEffects2D* e =
      BaseSimpleEffects2D::StartEffect(sprite, Effect2D::pulse, 0, 1.0f, nullptr);
  Seconds(0.3f);
  e->StartEffect(Effect2D::fadeout, 1, 1.0f, nullptr);
  // At 0.3 s the pulse had the scale at 2.15. Without the restore, the next effect would save that
  // as the original.
  EXPECT_NEAR(sprite->transform().localScale().x, 2.0f, kEps) << "the pulse was put back first";
  EXPECT_NEAR(e->originalAlpha, 0.8f, kEps);

  e->StartEffect(Effect2D::flash, -1, 1.0f, [this] { ++ends; });
  EXPECT_FALSE(e->infinite);
  // 17 frames pass the 15 of the falling half but not the 30 of a cycle; the callback still fires
  // for this early end.
  Seconds(0.55f);
  EXPECT_FALSE(e->onEffect) << "a negative count finishes after the first half";
  EXPECT_EQ(ends, 1);
  ExpectRestored("after the short flash");

  // The callback may chain the next effect.
  e->StartEffect(Effect2D::spin, 1, 0.5f, [this, e] {
    ++ends;
    e->StartEffect(Effect2D::fadeout, 1, 0.5f, nullptr);
  });
  Seconds(0.55f);
  // One from the flash and one from the spin. The fade started inside the callback is still
  // running, so finishing must clear the old state before the callback is called, not after it.
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(e->onEffect);
  EXPECT_EQ(e->effectType, Effect2D::fadeout);
}

TEST_F(SimpleEffectsTest, AutoStartsAtCreation) {
  // Created inactive so the start values can be filled in before activation, which starts the
  // effect itself; no frame runs before the checks.
  engine::GameObject* g = Create("auto", false);
  g->AddComponent<engine::SpriteRenderer>();
  auto* e = g->AddComponent<BaseSimpleEffects2D>();
  e->autoStart = true;
  e->autoStartEffect = Effect2D::flash;
  e->autoStartCount = 3;
  e->autoStartTime = 0.2f;
  g->SetActive(true);
  EXPECT_TRUE(e->onEffect);
  EXPECT_EQ(e->effectType, Effect2D::flash);
  EXPECT_EQ(e->count, 3);
}

TEST_F(SimpleEffectsTest, UIVariantUsesACanvasGroupAndRealTime) {
  engine::GameObject* canvas = Create("canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* label = engine.scenes().activeScene().CreateGameObject("label", canvas);
  auto* rect = label->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({50.0f, 60.0f});

  // Scaled time stands still from here on, so movement below can only come from unscaled time.
  engine::Time::SetTimeScale(0.0f);
  BaseSimpleEffectsUI* e = BaseSimpleEffectsUI::StartEffect(
      label, BaseSimpleEffectsUI::EffectUIType::shake, 1, 1.0f, nullptr);
  auto* group = label->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    const glm::vec2 d = rect->anchoredPosition() - glm::vec2(50.0f, 60.0f);
    EXPECT_LE(std::fabs(d.x), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(d.y), 1.0f + 1e-4f);
    moved = moved || d.x != d.y;
  }
  EXPECT_TRUE(moved) << "independent offsets per axis, while paused";
  e->Stop();
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 50.0f);

  // With the real alpha of 0 as the saved one, the rate would be 0 and nothing would rise; taking
  // 1 gives 0.5 at half time.
  group->alpha = 0.0f;
  e->StartEffect(BaseSimpleEffectsUI::EffectUIType::fadein, 1, 1.0f, nullptr);
  Seconds(0.5f);
  EXPECT_NEAR(group->alpha, 0.5f, kEps) << "the saved alpha is always 1";
  Seconds(0.6f);
  EXPECT_NEAR(group->alpha, 1.0f, kEps);
}

TEST_F(SimpleEffectsTest, MeshVariantSpinsOnItsAxisAndPulsesAllThree) {
  engine::GameObject* g = Create("mesh");
  engine::GameObject* child = engine.scenes().activeScene().CreateGameObject("quad", g);
  // The renderer sits on a child while the effect runs on the parent, so the alpha has to be found
  // by searching downwards.
  auto* mesh = child->AddComponent<engine::MeshRenderer>();
  mesh->material.color.a = 0.5f;
  g->transform().SetLocalEulerAngles({0.0f, 20.0f, 40.0f});

  BaseSimpleEffects* e =
      BaseSimpleEffects::StartEffect(g, BaseSimpleEffects::EffectType::spinX, 1, 1.0f, nullptr);
  Seconds(0.3f);
  const glm::vec3 a = g->transform().localEulerAngles();
  EXPECT_NEAR(a.x, 0.3f * 360.0f, 0.5f) << "set from the time into the turn";
  EXPECT_NEAR(a.y, 20.0f, kEps);
  EXPECT_NEAR(a.z, 40.0f, kEps);
  Seconds(0.8f);
  EXPECT_FALSE(e->onEffect);
  EXPECT_NEAR(g->transform().localEulerAngles().x, 0.0f, kEps);

  e->StartEffect(BaseSimpleEffects::EffectType::pulse, 1, 1.0f, nullptr);
  Seconds(0.5f);
  EXPECT_NEAR(g->transform().localScale().z, 1.125f, 0.02f);
  // Started at the peak of the pulse without a frame between, so the scale of 1 has to be back
  // within the call itself.
  e->StartEffect(BaseSimpleEffects::EffectType::flash, 1, 1.0f, nullptr);
  EXPECT_NEAR(g->transform().localScale().z, 1.0f, kEps);
  Seconds(0.3f);
  EXPECT_NEAR(mesh->material.color.a, 0.5f - 0.3f * 0.5f, kEps)
      << "the first mesh renderer below the object";
}

}  // namespace
