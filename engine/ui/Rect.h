#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle, y up: the bottom-left corner and the size. Sizes may be negative
// (a stretched rectangle whose offsets overlap), as layout allows.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Rect() = default;
  Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  Rect(glm::vec2 position, glm::vec2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return Rect(min, max - min); }

  glm::vec2 position() const { return {x, y}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }

  // Lower edges inside, upper edges outside, so two rectangles sharing an edge never both
  // claim a point on it.
  bool Contains(glm::vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace engine
