/*
 * Interpolates a keyframed number by scanning for the first key at or after t, which needs the
 * keys in ascending time order.
 */
#include "engine/render/Curve.h"

namespace engine {

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t > b.time) continue;
    const Key& a = keys[i - 1];
    float span = b.time - a.time;
    return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
  }
  return keys.back().value;
}

}  // namespace engine
