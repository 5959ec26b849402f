/*
 * Declares a scheduler for named, delayed and optionally repeating calls that belong to a
 * component and can be cancelled by owner or by name.
 */
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Named delayed calls in scaled time, run once per frame after the routines.
class InvokeScheduler {
 public:
  void Add(Component* owner, std::string name, double delay, double repeatRate,
           std::function<void()> call);
  void Cancel(Component* owner);
  void Cancel(Component* owner, std::string_view name);
  bool IsInvoking(const Component* owner, std::string_view name) const;
  void RunDue();
  void Clear();
  size_t pendingCount() const;

 private:
  struct Entry {
    // Null marks a cancelled or finished entry waiting for Compact.
    Component* owner;
    std::string name;
    double due;
    // Zero or less means the call runs once.
    double repeatRate;
    int frame;
    std::function<void()> call;
  };
  void Compact();

  std::deque<Entry> entries_;
  bool running_ = false;
  size_t dead_ = 0;
};

}  // namespace engine
