#pragma once

#include "engine/core/Component.h"
#include "game/config/TextLanguage.h"

namespace game {

// Holds the language of every text and refreshes the labels when it changes. The scene's
// value applies from creation until the saved record sets the player's language.
class TextLogic : public engine::Component {
 public:
  TextLanguage currentLanguage = TextLanguage::EN;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  // Stores the language and refreshes every active label. Labels on hidden panels refresh
  // themselves when their panel opens.
  void ChangeLanguage(TextLanguage newLanguage);
  void Init();
};

}  // namespace game
