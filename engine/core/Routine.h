#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
struct RoutineSlot;

// A timed sequence written as a C++20 coroutine:
//
//   Routine Stage::WaveRoutine() {
//     co_await Wait(1.5f);             // scaled seconds
//     co_await SpawnWaves();           // runs a nested routine to its end
//     co_await WaitUntil([this] { return enemies.empty(); });
//   }
//
// Routines are lazy: a component's StartRoutine runs one synchronously up to its first wait.
// Parameters are copied into the routine's frame, so never pass references to temporaries.
class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  // Control passes between a routine and the one it awaits through the scheduler's loop, never
  // by one frame resuming another: WebAssembly without tail calls (the web build) cannot
  // transfer symmetrically, and a trampoline keeps the stack flat on every platform.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    RoutineSlot* slot = nullptr;            // the top-level routine this frame runs under
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { throw; }
    // Frames come from a pool of reused blocks: enemies start a short routine per shot, and
    // steady play must not touch the heap for them.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Identifies a started routine for StopRoutine. Stale handles are harmless.
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
};

enum class WaitKind : uint8_t { None, NextFrame, Scaled, Real, Until };

// One top-level routine and what it is waiting for. The leaf is the innermost nested routine,
// the one to resume when the wait is over.
struct RoutineSlot {
  uint32_t generation = 0;
  bool live = false;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
  // Set when the routine that just suspended handed over to `leaf` (a nested routine starting,
  // or one ending back into its parent): the scheduler resumes `leaf` at once.
  bool handOver = false;
  WaitKind wait = WaitKind::None;
  Component* owner = nullptr;
  coro::coroutine_handle<> root;
  coro::coroutine_handle<> leaf;
  double until = 0;
  int frame = 0;
  bool (*predicate)(void*) = nullptr;
  void* predicateContext = nullptr;
};

// Owns every running routine; the frame loop resumes those whose wait is over once per frame,
// after Update. Slots are reused, so steady-state play allocates only the coroutine frames.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component* owner);
  void StopEverything();
  void ResumeDue();
  size_t liveCount() const { return liveCount_; }

 private:
  void Run(uint32_t index);
  void Release(uint32_t index);

  std::deque<RoutineSlot> slots_;
  std::vector<uint32_t> free_;
  size_t liveCount_ = 0;
};

// Awaitables usable inside a routine.
struct WaitSeconds {
  float seconds;
  bool realTime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

void SetWaitUntil(Routine::Handle h, bool (*fn)(void*), void* ctx) noexcept;

template <class Pred>
struct WaitPredicate {
  Pred predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { SetWaitUntil(h, &Call, &predicate); }
  void await_resume() const noexcept {}

 private:
  static bool Call(void* p) { return static_cast<bool>((*static_cast<Pred*>(p))()); }
};

// Scaled seconds: holds while the time scale is 0. Always lasts at least until the next frame.
inline WaitSeconds Wait(float seconds) { return {seconds, false}; }
// Real seconds: runs on while the game is paused.
inline WaitSeconds WaitReal(float seconds) { return {seconds, true}; }
inline WaitNextFrame NextFrame() { return {}; }
// Checked once per frame from the next frame on.
template <class Pred>
WaitPredicate<Pred> WaitUntil(Pred predicate) {
  return {std::move(predicate)};
}

}  // namespace engine
