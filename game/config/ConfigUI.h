#pragma once

#include <glm/vec3.hpp>

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// Screen geometry of the playfield in world units and the UI timings. The four visible bounds
// start as designed and are rewritten by the UI fit for the real screen.
class ConfigUI {
 public:
  float screenWidth = 0.0f;
  float screenHeight = 0.0f;
  float screenMargin = 0.0f;   // beyond the top edge, where side-stage obstacles appear
  float screenPadding = 0.0f;  // not read
  float screenOutsideMinX = 0.0f;
  float screenOutsideMaxX = 0.0f;
  float screenOutsideMinY = 0.0f;
  float screenOutsideMaxY = 0.0f;
  float waitTutorialTime = 0.0f;   // seconds
  float waitLevelTextTime = 0.0f;  // seconds
  float shipPositionY = 0.0f;

  void Fields(engine::FieldVisitor& v);

  // Whether a world point is off screen (beyond the screenOutside bounds) or outside the design
  // rectangle. A point exactly on a bound is inside.
  bool IsOutsideScreen(glm::vec3 pos) const;
  bool IsOutsideSafeArea(glm::vec3 pos) const;
};

}  // namespace game
