/*
 * Builds sprites with a known pose and a plain transition, and compares what they show later with
 * an expected pose. A test makes a sprite, starts its transition, runs some seconds of frames,
 * reads the pose and checks it against one worked out by Lerp.
 */
#pragma once

#include <string>

#include "BaseFixture.h"
#include "base/effects/BaseTransition2D.h"
#include "engine/render/SpriteRenderer.h"

namespace basetest {

constexpr float kEps = 1e-3f;

// The arguments are copied first so that each is evaluated once, and the do-while lets the macro
// stand as one statement, also under an if without braces.
#define EXPECT_VEC3_NEAR(a, b)                \
  do {                                        \
    const glm::vec3 a_ = (a), b_ = (b);       \
    EXPECT_NEAR(a_.x, b_.x, kEps) << #a " x"; \
    EXPECT_NEAR(a_.y, b_.y, kEps) << #a " y"; \
    EXPECT_NEAR(a_.z, b_.z, kEps) << #a " z"; \
  } while (0)

// What a transition moves, as the object shows it.
struct Pose {
  glm::vec3 pos, angle, scale;
  // PoseOf gives -1 here for an object without a sprite renderer, a value no real alpha takes.
  float alpha;
};

// Position, angle, scale and alpha all differ from the usual 0, 0, 1 and 1, so a transition that
// falls back to defaults instead of this pose is noticed.
const Pose kNormal{{1.0f, 2.0f, 0.5f}, {0.0f, 0.0f, 30.0f}, {2.0f, 2.0f, 1.0f}, 0.8f};

class TransitionTest : public BaseFixture {
 protected:
  // A sprite object in the normal pose, switched off, with a one-second linear transition and
  // no fade unless asked.
  base::BaseTransition2D* Sprite(const std::string& name = "sprite") {
    // Created switched off, so a test can still change the transition's settings before the object
    // is first shown.
    engine::GameObject* g = Create(name, false);
    g->AddComponent<engine::SpriteRenderer>()->color = {1, 1, 1, kNormal.alpha};
    SetPose(g, kNormal);
    auto* t = g->AddComponent<base::BaseTransition2D>();
    Linear(t);
    return t;
  }
  static void Linear(base::BaseTransitionCore* t) {
    t->transitionInTime = t->transitionOutTime = 1.0f;
    t->transitionInEasingType = t->transitionOutEasingType = base::BaseEasing::EasingType::Linear;
    t->transitionInFade = t->transitionOutFade = false;
  }
  static void SetPose(engine::GameObject* g, const Pose& p) {
    g->transform().SetPosition(p.pos);
    g->transform().SetLocalEulerAngles(p.angle);
    g->transform().SetLocalScale(p.scale);
  }
  static Pose PoseOf(engine::GameObject* g) {
    auto* sr = g->GetComponent<engine::SpriteRenderer>();
    return {g->transform().position(), g->transform().localEulerAngles(),
            g->transform().localScale(), sr ? sr->color.a : -1.0f};
  }
  static void ExpectPose(const Pose& actual, const Pose& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_VEC3_NEAR(actual.pos, expected.pos);
    EXPECT_VEC3_NEAR(actual.angle, expected.angle);
    EXPECT_VEC3_NEAR(actual.scale, expected.scale);
    EXPECT_NEAR(actual.alpha, expected.alpha, kEps);
  }
  // Blends without clamping t. Halfway from alpha 0 to 0.8 gives 0 + 0.8 * 0.5 = 0.4.
  static Pose Lerp(const Pose& a, const Pose& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.angle + (b.angle - a.angle) * t,
            a.scale + (b.scale - a.scale) * t, a.alpha + (b.alpha - a.alpha) * t};
  }
  // Frames of 1/30 s; 15 is half of the one-second transitions.
  void Seconds(float s) { Step(static_cast<int>(s * 30.0f + 0.5f)); }
};

}  // namespace basetest
