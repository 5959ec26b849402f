#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants the raw pointer click events of its object (see
// EventSystem for who receives what).
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
