/*
 * Collects work under a mutex and runs it in batches on the calling thread.
 */
#include "engine/core/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard<std::mutex> lock(mutex_);
  queued_.push_back(std::move(work));
}

void MainThreadQueue::RunQueued() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping the batch out lets work run without the lock, so it can call Post without
    // deadlocking.
    work.swap(queued_);
  }
  for (auto& w : work) w();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queued_.size();
}

}  // namespace engine
