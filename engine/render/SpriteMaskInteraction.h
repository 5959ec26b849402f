#pragma once

#include <cstdint>

#include "engine/render/RenderList.h"

namespace engine {

// How a sprite-like renderable relates to the sprite masks of the frame. Data holds the values
// as integers in this order.
enum class SpriteMaskInteraction : int { None, VisibleInsideMask, VisibleOutsideMask };

inline StencilMode StencilFor(SpriteMaskInteraction interaction) {
  switch (interaction) {
    case SpriteMaskInteraction::VisibleInsideMask:
      return StencilMode::InsideMask;
    case SpriteMaskInteraction::VisibleOutsideMask:
      return StencilMode::OutsideMask;
    default:
      return StencilMode::None;
  }
}

}  // namespace engine
