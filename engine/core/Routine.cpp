#include "engine/core/Routine.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Accumulated frame times are sums of binary fractions; a tiny slack keeps a wait of exactly
// N frames from sliding into frame N + 1.
constexpr double kTimeSlack = 1e-6;

// Routine frames by size class. Freed blocks wait on a list per class for the next frame of
// that size; the lists only ever grow to the most frames alive at once. The engine runs on one
// thread. Under AddressSanitizer every frame goes to the heap so a frame used after its end is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
#define VELMARIC_ROUTINE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMARIC_ROUTINE_POOL 0
#endif
#endif
#ifndef VELMARIC_ROUTINE_POOL
#define VELMARIC_ROUTINE_POOL 1
#endif

#if VELMARIC_ROUTINE_POOL
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // pooled up to 2 KiB; larger frames use the heap

struct FreeFrame {
  FreeFrame* next;
};
FreeFrame* freeFrames[kFrameClasses] = {};

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }
#endif
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
#if VELMARIC_ROUTINE_POOL
  const std::size_t c = FrameClass(size);
  if (c < kFrameClasses) {
    if (FreeFrame* f = freeFrames[c]) {
      freeFrames[c] = f->next;
      return f;
    }
    return ::operator new((c + 1) * kFrameGrain);
  }
#endif
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
#if VELMARIC_ROUTINE_POOL
  const std::size_t c = FrameClass(size);
  if (c < kFrameClasses) {
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
    return;
  }
#endif
  ::operator delete(frame, size);
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (!p.slot) return;
  if (p.continuation) {
    p.slot->leaf = p.continuation;
    p.slot->handOver = true;
    return;
  }
  p.slot->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.continuation = parent;
  child.slot = parent.promise().slot;
  child.slot->leaf = handle_;
  child.slot->handOver = true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineSlot* s = h.promise().slot;
  s->leaf = h;
  s->wait = realTime ? WaitKind::Real : WaitKind::Scaled;
  s->until = (realTime ? Time::realtimeSinceStartup() : Time::time()) + seconds;
  s->frame = Time::frameCount();
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineSlot* s = h.promise().slot;
  s->leaf = h;
  s->wait = WaitKind::NextFrame;
  s->frame = Time::frameCount();
}

void SetWaitUntil(Routine::Handle h, bool (*fn)(void*), void* ctx) noexcept {
  RoutineSlot* s = h.promise().slot;
  s->leaf = h;
  s->wait = WaitKind::Until;
  s->predicate = fn;
  s->predicateContext = ctx;
  s->frame = Time::frameCount();
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  RoutineSlot& s = slots_[index];
  Routine::Handle h = routine.release();
  h.promise().slot = &s;
  s.live = true;
  s.running = false;
  s.finished = false;
  s.stopRequested = false;
  s.handOver = false;
  s.wait = WaitKind::None;
  s.owner = owner;
  s.root = h;
  s.leaf = h;
  s.predicate = nullptr;
  s.predicateContext = nullptr;
  ++liveCount_;
  if (owner) ++owner->routineCount_;
  RoutineHandle handle{index, s.generation};
  Run(index);
  return handle;
}

void RoutineScheduler::Run(uint32_t index) {
  RoutineSlot& s = slots_[index];
  s.running = true;
  s.wait = WaitKind::None;
  try {
    // A routine ends its turn at a wait, at its end, or when it was stopped meanwhile.
    do {
      s.handOver = false;
      s.leaf.resume();
    } while (s.handOver && !s.stopRequested);
  } catch (...) {
    // A routine that throws (a data error, say) ends there: its frames go with the slot and the
    // error carries on to whoever runs the frame.
    slots_[index].running = false;
    Release(index);
    throw;
  }
  // The slot reference stays valid: slots live in a deque that only grows at the back.
  s.running = false;
  if (s.finished || s.stopRequested) Release(index);
}

void RoutineScheduler::Release(uint32_t index) {
  RoutineSlot& s = slots_[index];
  if (!s.live) return;
  if (s.running) {
    // A routine cannot free its own frame while it executes; it ends at its next suspension.
    s.stopRequested = true;
    return;
  }
  coro::coroutine_handle<> root = s.root;
  if (s.owner) --s.owner->routineCount_;
  s.live = false;
  s.owner = nullptr;
  s.root = {};
  s.leaf = {};
  ++s.generation;
  --liveCount_;
  free_.push_back(index);
  root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle.valid() || handle.index >= slots_.size()) return;
  RoutineSlot& s = slots_[handle.index];
  if (s.live && s.generation == handle.generation) Release(handle.index);
}

void RoutineScheduler::StopAll(Component* owner) {
  if (!owner || owner->routineCount_ == 0) return;
  for (uint32_t i = 0; i < slots_.size() && owner->routineCount_ > 0; ++i) {
    RoutineSlot& s = slots_[i];
    if (s.live && s.owner == owner && !s.stopRequested) Release(i);
  }
}

void RoutineScheduler::StopEverything() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live) Release(i);
}

void RoutineScheduler::ResumeDue() {
  const int frame = Time::frameCount();
  const size_t count = slots_.size();
  for (uint32_t i = 0; i < count; ++i) {
    RoutineSlot& s = slots_[i];
    if (!s.live || s.running || s.stopRequested || s.frame >= frame) continue;
    bool due = false;
    switch (s.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::Scaled:
        due = Time::time() + kTimeSlack >= s.until;
        break;
      case WaitKind::Real:
        due = Time::realtimeSinceStartup() + kTimeSlack >= s.until;
        break;
      case WaitKind::Until:
        due = s.predicate(s.predicateContext);
        break;
    }
    if (due && s.live && !s.stopRequested) Run(i);
  }
}

}  // namespace engine
