/*
 * Stores the language and makes the labels fetch their text again. Awake and Init pass the stored
 * value back through ChangeLanguage, so both refresh without a change.
 */
#include "game/flow/TextLogic.h"

#include "engine/core/Objects.h"
#include "engine/data/FieldVisitor.h"
#include "game/flow/TextLabel.h"

namespace game {

void TextLogic::Fields(engine::FieldVisitor& v) { v("currentLanguage", currentLanguage); }

void TextLogic::Awake() { ChangeLanguage(currentLanguage); }

void TextLogic::ChangeLanguage(TextLanguage newLanguage) {
  currentLanguage = newLanguage;
  for (TextLabel* label : engine::FindObjectsOfType<TextLabel>()) label->UpdateText();
}

void TextLogic::Init() { ChangeLanguage(currentLanguage); }

}  // namespace game
