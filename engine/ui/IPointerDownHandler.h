#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants the raw pointer down events of its object (see
// EventSystem for who receives what).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
