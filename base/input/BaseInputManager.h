/*
 * Listeners register when enabled and leave when disabled; each real change only raises a flag.
 * The next Update rescans the list once, however many changes came before it, and until then
 * topGroup keeps its earlier value.
 */
#pragma once

#include <algorithm>
#include <climits>
#include <vector>

#include "base/core/BasePersistentSingleton.h"
#include "base/input/BaseInputListener.h"

namespace base {

// Keeps the live input listeners and works out the top input group one frame after any change.
template <class T>
class BaseInputManager : public BasePersistentSingleton<T> {
 public:
  // INT_MIN means no listener was visible at the last scan.
  int topGroup = INT_MIN;
  bool queueUpdateTopGroup = false;
  // Not owned: a listener must be removed before it is destroyed, or the scan would follow a
  // dangling pointer.
  std::vector<BaseInputListener*> inputList;

  void Update() override {
    if (queueUpdateTopGroup) {
      // Cleared first, so a change raised during the scan is kept for the next Update.
      queueUpdateTopGroup = false;
      UpdateTopGroup();
    }
  }

  virtual void AddInputListener(BaseInputListener* l) {
    if (std::find(inputList.begin(), inputList.end(), l) != inputList.end()) return;
    inputList.push_back(l);
    queueUpdateTopGroup = true;
  }
  virtual void RemoveInputListener(BaseInputListener* l) {
    auto it = std::find(inputList.begin(), inputList.end(), l);
    if (it == inputList.end()) return;
    inputList.erase(it);
    queueUpdateTopGroup = true;
  }
  virtual std::vector<BaseInputListener*>& GetInputListeners() { return inputList; }
  virtual std::vector<BaseInputListener*> GetInputListenersCopy() const { return inputList; }
  virtual void UpdateTopGroup() {
    topGroup = INT_MIN;
    for (BaseInputListener* l : inputList)
      if (l->IsListenerVisible()) topGroup = std::max(topGroup, l->inputGroup);
  }
};

}  // namespace base
