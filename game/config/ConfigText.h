#pragma once

#include "game/flow/TextTranslation.h"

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

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
