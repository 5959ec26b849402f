#pragma once

namespace engine {

// Frame timing as the game reads it. The frame loop owns the values; game code only reads them
// and sets timeScale (0 pauses: scaled waits, movement and delayed calls stop).
class Time {
 public:
  // Inside FixedUpdate this is the fixed step length, as game code expects.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static void SetFixedDeltaTime(float seconds);

  // Scaled seconds since the engine started (advances by deltaTime at each frame start).
  static double time();
  // Unscaled seconds since the engine started.
  static double unscaledTime();
  // Seconds of the platform clock since the engine started; on the headless backend this is
  // the simulated clock.
  static double realtimeSinceStartup();
  static double fixedTime();
  static int frameCount();
  static bool inFixedTimeStep();

  // The longest frame the loop will account for, so a stall cannot flood fixed steps.
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
  static constexpr float kDefaultFixedDeltaTime = 0.02f;

 private:
  friend class Engine;
  struct State {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
  };
  static State state;
};

}  // namespace engine
