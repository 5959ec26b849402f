#pragma once

#include <initializer_list>
#include <vector>

#include "engine/data/FieldVisitor.h"

namespace engine {

// A number that changes along 0..1 (a particle's size over its life, a trail's width along its
// length): {time, value} keys in time order, linear between keys and held flat beyond the ends.
// No keys is 1, so an unset curve leaves whatever it multiplies untouched.
class Curve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 1.0f;
    void Fields(FieldVisitor& v) {
      v("time", time);
      v("value", value);
    }
  };

  std::vector<Key> keys;

  Curve() = default;
  Curve(std::initializer_list<Key> k) : keys(k) {}

  bool empty() const { return keys.empty(); }
  float Evaluate(float t) const;
  void Fields(FieldVisitor& v) { v("keys", keys); }
};

}  // namespace engine
