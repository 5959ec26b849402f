/*
 * Runs the settings page: the sound button flips the saved setting and rewrites its caption, and
 * the other two buttons hand over to UILogic to open another panel. The sound state lives in the
 * global data and not in the panel, so the caption is read anew after each flip and at each
 * opening.
 */
#include "game/ui/SettingsPanel.h"

#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigText.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

void SettingsPanel::Fields(engine::FieldVisitor& v) {
  v("soundButtonText", soundButtonText);
  v("soundButton", soundButton);
  v("languageButton", languageButton);
  v("backButton", backButton);
}

void SettingsPanel::Awake() {
  // A tap on a leaving panel is ignored, so a quick second tap cannot open two panels.
  OnClick(soundButton, [this] { ChangeSound(); });
  OnClick(languageButton, [this] { ShowLanguagePanel(); });
  OnClick(backButton, [this] { ShowMainMenu(); });
}

void SettingsPanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  // Done before the panel comes in, because the setting may have changed elsewhere while it was
  // closed.
  UpdateSoundText();
  Extensions::TransitionIn(gameObject(), false, true);
}

void SettingsPanel::WriteSoundText(engine::Text* text) {
  LevelHub* hub = LevelHub::Instance();
  const GlobalData* global = hub->GlobalData();
  if (!text || !global) return;
  const TextRef& label = global->soundOn ? hub->configText->Settings_SoundOn_Label
                                         : hub->configText->Settings_SoundOff_Label;
  // An unset label leaves the caption as it was.
  if (label) text->text = label->GetText();
}

void SettingsPanel::FlipSound() {
  LevelHub* hub = LevelHub::Instance();
  if (GlobalData* global = hub->GlobalData()) global->ChangeSound();
}

void SettingsPanel::UpdateSoundText() { WriteSoundText(soundButtonText); }

// The flip has to come first, since the caption is written from the stored setting and would
// otherwise show the state just left.
void SettingsPanel::ChangeSound() {
  FlipSound();
  UpdateSoundText();
}

void SettingsPanel::ShowLanguagePanel() { LevelHub::Instance()->uiLogic->ShowLanguagePanel(); }

void SettingsPanel::ShowMainMenu() { LevelHub::Instance()->uiLogic->ShowMainMenuPanel(); }

}  // namespace game
