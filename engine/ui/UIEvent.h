#pragma once

#include <functional>
#include <vector>

namespace engine {

// A list of calls a panel binds to a button: onClick.AddListener([this] { Play(); }).
// Listeners run in the order they were added. A listener may add or remove listeners (even
// all of them) while the event runs: removed ones stop at once, added ones first run on the
// next Invoke.
class UIEvent {
 public:
  using Listener = std::function<void()>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  void Invoke();
  size_t listenerCount() const;

 private:
  struct Entry {
    int id;
    Listener call;
    bool removed;
  };
  void Settle();

  std::vector<Entry> entries_;
  // Added while invoking: moving a std::function that is running would pull it from under
  // itself, so these wait until the outermost Invoke returns.
  std::vector<Entry> added_;
  int nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace engine
