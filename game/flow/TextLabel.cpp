/*
 * Copies the translated string into the UI text on the same object, on enabling and whenever
 * UpdateText is called from outside.
 */
#include "game/flow/TextLabel.h"

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelHub.h"

namespace game {

void TextLabel::Fields(engine::FieldVisitor& v) { v("textTranslation", textTranslation); }

void TextLabel::OnEnable() { UpdateText(); }

void TextLabel::UpdateText() {
  if (!textTranslation) return;
  if (engine::Text* text = GetComponent<engine::Text>()) text->text = textTranslation->GetText();
}

}  // namespace game
