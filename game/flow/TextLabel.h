#pragma once

#include "engine/core/Component.h"
#include "game/config/TextTranslation.h"

namespace game {

// Shows a fixed text in the current language on the UI text of its object. Without a text,
// or without a text logic in the scene, the UI text keeps what it has.
class TextLabel : public engine::Component {
 public:
  TextRef textTranslation;

  void Fields(engine::FieldVisitor& v) override;
  // A label on a panel that was hidden during a language change catches up here.
  void OnEnable() override;

  void UpdateText();
};

}  // namespace game
