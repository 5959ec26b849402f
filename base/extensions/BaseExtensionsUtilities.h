#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
class GameObject;
}

namespace base {

class BaseTransitionCore;

// Helpers on any scene object: enter and leave it with whatever transition it carries, remove or
// switch its children, and small list chores. Stateless.
class BaseExtensionsUtilities {
 public:
  // The object's own transition component: the UI variant first, then the sprite one, then
  // the mesh one. Null when it has none.
  static BaseTransitionCore* GetTransition(const engine::GameObject* object);

  // Starts the enter and returns the seconds it takes (its wait plus its duration, even when
  // the wait is skipped or the start ignored). Without a transition the object is switched on
  // and 0 is returned.
  static float TransitionIn(engine::GameObject* object, bool skipWait, bool forceTransition);
  // Starts the leave and returns its wait plus duration; without a transition the object is
  // switched off and 0 is returned.
  static float TransitionOut(engine::GameObject* object, bool skipWait);
  static bool IsOnTransitionIn(const engine::GameObject* object);
  static bool IsOnTransitionOut(const engine::GameObject* object);
  // Starts the leave, destroying the object at its end when destroyOnEnd, and returns its wait
  // plus duration. Without a transition the object is destroyed when destroyIfNoTransition and
  // otherwise left as it is; 0 is returned.
  static float RemoveWithTransition(engine::GameObject* object, bool destroyOnEnd,
                                    bool destroyIfNoTransition);

  // Destroys every direct child, last to first. With immediate the children are gone from the
  // object at once (detached and switched off, their memory freed at the end of the frame);
  // otherwise they go at the end of the frame like any destroyed object.
  static void RemoveChilds(engine::GameObject* object, bool immediate);
  // Sets every direct child's own active flag, first to last.
  static void ActivateChilds(engine::GameObject* object, bool active);

  // An element at a uniformly drawn index, or the empty value for a missing or empty list.
  template <class T>
  static T GetRandomElement(const std::vector<T>* list) {
    if (!list || list->empty()) return T{};
    return (*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
  }
  template <class T>
  static T GetRandomElement(const std::vector<T>& list) {
    return GetRandomElement(&list);
  }

  // Swaps each element in turn with one at a uniformly drawn index of the whole list.
  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (!list || list->empty()) return;
    const int count = static_cast<int>(list->size());
    for (int i = 0; i < count; ++i) std::swap((*list)[i], (*list)[engine::Random::Range(0, count)]);
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    Shuffle(&list);
  }

  // Appends the element unless the list already holds it.
  template <class T>
  static void AddSingle(std::vector<T>& list, const T& element) {
    if (std::find(list.begin(), list.end(), element) == list.end()) list.push_back(element);
  }

  // Removes every null element, scanning from the last index to the first.
  template <class T>
  static void ClearNulls(std::vector<T>& list) {
    for (size_t i = list.size(); i-- > 0;)
      if (list[i] == nullptr) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
};

}  // namespace base
