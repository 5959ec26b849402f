#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

// One thing gameplay tells whoever listens (the HUD, the panels), so that a lower room of the
// game never calls a higher one. Listeners are added when the scene is wired and removed
// by their token; raising allocates nothing.
template <class... Args>
class GameEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    handlers_.emplace_back(++lastToken_, std::move(handler));
    return lastToken_;
  }
  void Remove(int token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == token) {
        handlers_.erase(it);
        return;
      }
  }
  // Walked by index: a listener may add another while it runs.
  void Raise(Args... args) const {
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i].second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastToken_ = 0;
};

}  // namespace game
