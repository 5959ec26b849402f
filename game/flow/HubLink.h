#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A shared logic component the hub hands out. The scene names it and its load check makes
// sure it is there, so callers use it without testing it; reaching through a link that was
// never set (a hub made in code without it) throws, naming the link, instead of reading
// through null. There is deliberately no test for emptiness: what may be missing is asked of
// the hub's derived accessors (CurrentStage(), MatchData(), ...).
template <class T>
class HubLink {
 public:
  explicit HubLink(const char* name) : name_(name) {}
  HubLink(const HubLink&) = delete;
  HubLink& operator=(const HubLink&) = delete;

  HubLink& operator=(T* target) {
    target_ = target;
    return *this;
  }
  T* operator->() const { return &operator*(); }
  T& operator*() const {
    if (!target_) throw std::logic_error(std::string("the hub has no ") + name_);
    return *target_;
  }
  // Which component it points at, for the checks that the scene bound it.
  bool operator==(const T* other) const { return target_ == other; }

  const char* name() const { return name_; }
  // For the hub itself (its fields, its load check, its derived accessors) and for the tools
  // that outlive the play scene; game code reaches through the link.
  T*& slot() { return target_; }
  T* find() const { return target_; }

 private:
  const char* name_;
  T* target_ = nullptr;
};

}  // namespace game
