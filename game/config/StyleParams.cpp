/*
 * Lists the settings of the tutorial entry and the styles for a visitor, each as a stored key with
 * the member it belongs to. A member left out here keeps its default from the header, since the
 * visitor learns of the record through this list alone.
 */
#include "game/config/StyleParams.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void StyleParams::Fields(engine::FieldVisitor& v) {
  v("tutorial_icon", tutorial_icon);
  v("tutorial_description", tutorial_description);
  v("standard_icon", standard_icon);
  v("standard_description", standard_description);
  v("laser_icon", laser_icon);
  v("laser_description", laser_description);
  v("laser_name", laser_name);
  v("laser_AmmoNeeded", laser_AmmoNeeded);
  v("laser_expLevelNeeded", laser_expLevelNeeded);
  v("oneDimension_icon", oneDimension_icon);
  v("oneDimension_description", oneDimension_description);
  v("oneDimension_name", oneDimension_name);
  v("oneDimension_extraMainPatterns", oneDimension_extraMainPatterns);
  v("oneDimension_expLevelNeeded", oneDimension_expLevelNeeded);
  v("patient_icon", patient_icon);
  v("patient_description", patient_description);
  v("patient_name", patient_name);
  v("patient_expLevelNeeded", patient_expLevelNeeded);
  v("infinite_icon", infinite_icon);
  v("infinite_description", infinite_description);
  v("infinite_name", infinite_name);
  // Still visited although unlocking does not use it, so the key remains part of the record.
  v("infinite_expLevelNeeded", infinite_expLevelNeeded);
}

}  // namespace game
