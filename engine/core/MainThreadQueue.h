#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from anywhere (a platform service answering on its own
// thread, or one answering "later" on the main thread itself). The engine runs what is queued
// once a frame, right after input, in the order it came; work queued while that runs waits for
// the next frame.
class MainThreadQueue {
 public:
  // Any thread.
  void Post(std::function<void()> work);
  // Main thread: runs everything queued before this call.
  void RunQueued();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queued_;
};

}  // namespace engine
