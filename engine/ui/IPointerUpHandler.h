#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants the raw pointer up events of its object (see
// EventSystem for who receives what).
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
