#pragma once

#include "engine/render/Sprite.h"
#include "game/config/TextTranslation.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The tutorial entry and the five styles of the style panel: icon, description and what unlocks
// them.
class StyleParams {
 public:
  engine::SpriteRef tutorial_icon;
  TextRef tutorial_description;
  engine::SpriteRef standard_icon;
  TextRef standard_description;
  engine::SpriteRef laser_icon;
  TextRef laser_description;
  TextRef laser_name;             // as the unlock popup names it
  float laser_AmmoNeeded = 0.0f;  // ammo multiplier while charging
  int laser_expLevelNeeded = 0;
  engine::SpriteRef oneDimension_icon;
  TextRef oneDimension_description;
  TextRef oneDimension_name;
  float oneDimension_extraMainPatterns = 1.0f;  // factor on every visit's pattern count
  int oneDimension_expLevelNeeded = 0;
  engine::SpriteRef patient_icon;
  TextRef patient_description;
  TextRef patient_name;
  int patient_expLevelNeeded = 0;
  engine::SpriteRef infinite_icon;
  TextRef infinite_description;
  TextRef infinite_name;
  int infinite_expLevelNeeded = 0;  // not read: the first victory unlocks it

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
