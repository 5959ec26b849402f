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

}  // namespace game
