/*
 * Reads the screen geometry and tests points against two rectangles, ignoring z in both.
 */
#include "game/config/ConfigUI.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void ConfigUI::Fields(engine::FieldVisitor& v) {
  v("screenWidth", screenWidth);
  v("screenHeight", screenHeight);
  v("screenMargin", screenMargin);
  v("screenPadding", screenPadding);
  v("screenOutsideMinX", screenOutsideMinX);
  v("screenOutsideMaxX", screenOutsideMaxX);
  v("screenOutsideMinY", screenOutsideMinY);
  v("screenOutsideMaxY", screenOutsideMaxY);
  v("waitTutorialTime", waitTutorialTime);
  v("waitLevelTextTime", waitLevelTextTime);
  v("shipPositionY", shipPositionY);
}

bool ConfigUI::IsOutsideScreen(glm::vec3 pos) const {
  // The bounds are read on each call, so a rewrite by the UI fit counts from the next test on.
  return pos.x < screenOutsideMinX || pos.y < screenOutsideMinY || pos.x > screenOutsideMaxX ||
         pos.y > screenOutsideMaxY;
}

bool ConfigUI::IsOutsideSafeArea(glm::vec3 pos) const {
  // This rectangle starts at the origin: with a screenWidth of 10, x = 10 is inside and x = 10.5
  // is outside.
  return pos.x < 0.0f || pos.y < 0.0f || pos.x > screenWidth || pos.y > screenHeight;
}

}  // namespace game
