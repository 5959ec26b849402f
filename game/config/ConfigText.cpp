/*
 * Binds the panels' text fields to their JSON keys and fetches the text behind one field when a
 * caller needs it.
 */
#include "game/config/ConfigText.h"

#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLoader.h"

namespace game {

const std::string& ConfigText::Required(const TextRef& field, const char* key) {
  // This record has no Validate, so ConfigLoader runs no final check for unset texts; they are
  // caught here, on use. The key only builds the error's JSON path, "Level_Label" giving
  // "/Level_Label", and is not compared with the field, so callers must pass the matching one.
  if (!field)
    throw engine::DataError(ConfigLoader::PathOf("text"), std::string("/") + key,
                            "expected the name of a text");
  return field->GetText();
}

void ConfigText::Fields(engine::FieldVisitor& v) {
  v("GameOver_Defeat_Title_Label", GameOver_Defeat_Title_Label);
  v("GameOver_Victory_Title_Label", GameOver_Victory_Title_Label);
  v("GameOver_Score_Label", GameOver_Score_Label);
  v("GameOver_StyleHighscore_Label", GameOver_StyleHighscore_Label);
  v("GameOver_ToNextReward_Label", GameOver_ToNextReward_Label);
  v("GameOver_MaxLevelReached_Label", GameOver_MaxLevelReached_Label);
  v("Settings_SoundOn_Label", Settings_SoundOn_Label);
  v("Settings_SoundOff_Label", Settings_SoundOff_Label);
  v("Shop_healHealth_Label", Shop_healHealth_Label);
  v("Shop_maxHealth_Label", Shop_maxHealth_Label);
  v("Level_Label", Level_Label);
  v("GameOver_NewStyle_Label", GameOver_NewStyle_Label);
  v("Select_LockedLevel_Label", Select_LockedLevel_Label);
  v("Select_LockedVictory_Label", Select_LockedVictory_Label);
}

}  // namespace game
