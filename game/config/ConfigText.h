#pragma once

#include <string>

#include "game/config/TextTranslation.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The fixed texts the panels show (see data/texts/).
class ConfigText {
 public:
  TextRef GameOver_Defeat_Title_Label;
  TextRef GameOver_Victory_Title_Label;
  TextRef GameOver_Score_Label;
  TextRef GameOver_StyleHighscore_Label;
  TextRef GameOver_ToNextReward_Label;
  TextRef GameOver_MaxLevelReached_Label;
  TextRef Settings_SoundOn_Label;
  TextRef Settings_SoundOff_Label;
  TextRef Shop_healHealth_Label;
  TextRef Shop_maxHealth_Label;
  TextRef Level_Label;
  // "$1" is the style's name.
  TextRef GameOver_NewStyle_Label;
  // What a locked ship or style needs: "$1" is the experience level; the infinite style opens
  // with the first victory instead.
  TextRef Select_LockedLevel_Label;
  TextRef Select_LockedVictory_Label;

  // The text a field names, in the current language. A field naming no text is a broken
  // text configuration: a DataError naming data/config/text.json and the key.
  static const std::string& Required(const TextRef& field, const char* key);

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
