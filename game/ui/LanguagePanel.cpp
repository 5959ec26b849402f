/*
 * Runs the language choice, which can be opened from the settings or as the very first screen.
 * Each button passes its list position to SetLanguage, which turns it into a language and then
 * picks the way out. The level logic's pickInitialLanguage flag decides both whether a back button
 * is on and where a choice leads.
 */
#include "game/ui/LanguagePanel.h"

#include <iterator>

#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

namespace {

// The buttons' numbers, in the order the panel lists them.
constexpr TextLanguage kLanguageByNumber[] = {TextLanguage::EN, TextLanguage::ES, TextLanguage::PT,
                                              TextLanguage::RU, TextLanguage::JA, TextLanguage::CH};

}  // namespace

void LanguagePanel::Fields(engine::FieldVisitor& v) {
  v("backButton", backButton);
  v("languageButtons", languageButtons);
}

void LanguagePanel::Awake() {
  // A tap on a leaving panel is ignored: a quick second tap after the first-start pick must
  // not start the run twice.
  OnClick(backButton, [this] { ShowSettingsPanel(); });
  // The number is captured by value because the handlers run long after the loop variable is gone.
  for (size_t n = 0; n < languageButtons.size(); ++n)
    OnClick(languageButtons[n], [this, n] { SetLanguage(static_cast<int>(n)); });
}

void LanguagePanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  if (backButton) backButton->SetActive(!LevelHub::Instance()->levelLogic->pickInitialLanguage);
  Extensions::TransitionIn(gameObject(), false, true);
}

void LanguagePanel::SetLanguage(int n) {
  LevelHub* hub = LevelHub::Instance();
  LevelLogic& logic = *hub->levelLogic;
  GlobalData* global = hub->GlobalData();
  // With six languages, 0 to 5 pass; 6 or -1 changes nothing, yet the panel still moves on below.
  if (global && n >= 0 && n < static_cast<int>(std::size(kLanguageByNumber)))
    global->ChangeLanguage(kLanguageByNumber[n]);
  if (!logic.pickInitialLanguage) {
    ShowSettingsPanel();
    return;
  }
  // Cleared once used, so a later choice returns to the settings.
  logic.pickInitialLanguage = false;
  // The second argument asks for the tutorial run: true while its main-stage bars step is not
  // completed, and also when there is no global data.
  logic.Init(false, !(global && global->tutorialData.stageMainBarsCompleted));
}

void LanguagePanel::ShowSettingsPanel() { LevelHub::Instance()->uiLogic->ShowSettingsPanel(); }

}  // namespace game
