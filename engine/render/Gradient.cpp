/*
 * Blends all four colour channels between the two keys around t, found by a forward scan that
 * needs ascending key times.
 */
#include "engine/render/Gradient.h"

namespace engine {

glm::vec4 Gradient::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1.0f);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t > b.time) continue;
    const Key& a = keys[i - 1];
    float span = b.time - a.time;
    return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
  }
  return keys.back().color;
}

}  // namespace engine
