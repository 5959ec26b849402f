/*
 * Keeps the frame clock in one static State that every getter reads; the two setters here clamp
 * their input before storing it.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::state;

float Time::deltaTime() { return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime; }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state.fixedDeltaTime; }
float Time::timeScale() { return state.timeScale; }
void Time::SetTimeScale(float scale) { state.timeScale = std::max(0.0f, scale); }
// The floor keeps the step above zero: a request of 0 or -1 stores 0.0001, so code that divides by
// it stays finite.
void Time::SetFixedDeltaTime(float seconds) { state.fixedDeltaTime = std::max(0.0001f, seconds); }
double Time::time() { return state.time; }
double Time::unscaledTime() { return state.unscaledTime; }
double Time::realtimeSinceStartup() { return state.realtime; }
double Time::fixedTime() { return state.fixedTime; }
int Time::frameCount() { return state.frameCount; }
bool Time::inFixedTimeStep() { return state.inFixedStep; }

}  // namespace engine
