/*
 * Keeps delayed calls in a deque and runs those that are due, with each owner's invokeCount_
 * tracking its live entries. Cancelling an entry or firing a one-shot only nulls its owner and
 * counts it in dead_. Compact removes such entries once no run is in progress, so a call may add
 * or cancel entries while RunDue iterates.
 */
#include "engine/core/Invoke.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr double kTimeSlack = 1e-6;
}

void InvokeScheduler::Add(Component* owner, std::string name, double delay, double repeatRate,
                          std::function<void()> call) {
  // A negative delay counts as zero, yet the stored frame still holds the call back until a later
  // frame.
  entries_.push_back({owner, std::move(name), Time::time() + std::max(0.0, delay), repeatRate,
                      Time::frameCount(), std::move(call)});
  ++owner->invokeCount_;
}

void InvokeScheduler::Cancel(Component* owner) {
  if (owner->invokeCount_ == 0) return;
  for (Entry& e : entries_) {
    if (e.owner == owner) {
      e.owner = nullptr;
      ++dead_;
      --owner->invokeCount_;
    }
  }
  // Erasing during RunDue would shift the indices it walks, so dead entries stay until it ends.
  if (!running_) Compact();
}

void InvokeScheduler::Cancel(Component* owner, std::string_view name) {
  if (owner->invokeCount_ == 0) return;
  for (Entry& e : entries_) {
    if (e.owner == owner && e.name == name) {
      e.owner = nullptr;
      ++dead_;
      --owner->invokeCount_;
    }
  }
  if (!running_) Compact();
}

bool InvokeScheduler::IsInvoking(const Component* owner, std::string_view name) const {
  if (owner->invokeCount_ == 0) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void InvokeScheduler::RunDue() {
  running_ = true;
  const int frame = Time::frameCount();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // Re-index every time: calls may append entries (a deque keeps earlier ones in place).
    Entry& e = entries_[i];
    if (!e.owner || e.frame >= frame || Time::time() + kTimeSlack < e.due) continue;
    if (e.repeatRate > 0) {
      // Counting from the old due time keeps the rhythm: with due 1.0 and rate 0.5, a run at 1.2
      // sets 1.5, not 1.7.
      e.due += e.repeatRate;
      e.frame = frame;
      std::function<void()>& call = e.call;
      call();
    } else {
      // Retired before it runs, so inside the call this entry no longer counts as pending.
      std::function<void()> call = std::move(e.call);
      --e.owner->invokeCount_;
      e.owner = nullptr;
      ++dead_;
      call();
    }
  }
  running_ = false;
  Compact();
}

void InvokeScheduler::Compact() {
  if (dead_ == 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.owner == nullptr; }),
                 entries_.end());
  dead_ = 0;
}

void InvokeScheduler::Clear() {
  for (Entry& e : entries_)
    if (e.owner) --e.owner->invokeCount_;
  entries_.clear();
  dead_ = 0;
}

size_t InvokeScheduler::pendingCount() const { return entries_.size() - dead_; }

}  // namespace engine
