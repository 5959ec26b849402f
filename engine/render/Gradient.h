#pragma once

#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/FieldVisitor.h"

namespace engine {

// A colour that changes along 0..1 (a particle's life, a trail's length): keys in time order,
// alpha included, linear between keys and held flat beyond the first and last. No keys is
// white, so an unset gradient leaves whatever it multiplies untouched.
class Gradient {
 public:
  struct Key {
    float time = 0.0f;
    glm::vec4 color{1.0f};
    void Fields(FieldVisitor& v) {
      v("time", time);
      v("color", color);
    }
  };

  std::vector<Key> keys;

  Gradient() = default;
  Gradient(std::initializer_list<Key> k) : keys(k) {}

  glm::vec4 Evaluate(float t) const;
  void Fields(FieldVisitor& v) { v("keys", keys); }
};

}  // namespace engine
