/*
 * Pages through the playable entries, shows each as open or locked, and starts a run from the one
 * on show. The index current drives everything: Show sets it from the last match's style, and
 * RefreshData turns it into paging buttons, icon, text and the state of the select button.
 * Per-entry switches supply the data, with an experience threshold or the first victory deciding
 * what is open. Select reads the same index back, writes the style into the shared match data, and
 * hands over to UILogic and the main stage. RefreshData has to run after current changes, because
 * the select button's state is what Select relies on.
 */
#include "game/ui/StylePanel.h"

#include <functional>
#include <memory>

#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigText.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/main/MainStage.h"
#include "game/social/AnalyticsManager.h"
#include "game/stages/StageData.h"
#include "game/ui/UILogic.h"

namespace game {

namespace {

using Extensions = base::BaseExtensionsUtilities;

}  // namespace

void StylePanel::Fields(engine::FieldVisitor& v) {
  v("lockedSprite", lockedSprite);
  v("visual", visual);
  v("descriptionText", descriptionText);
  v("previousButton", previousButton);
  v("nextButton", nextButton);
  v("selectButton", selectButton);
  v("current", current);
  v("max", max);
  v("backButton", backButton);
}

void StylePanel::Awake() {
  // Six entries whatever the scene says: the table of entries is fixed.
  max = kEntryCount;
  // The paging buttons are bound here, but whether they can be seen depends on current and is
  // settled in RefreshData.
  BindPaging(previousButton, nextButton, backButton);
  OnClick(selectButton, [this] { Select(); });
}

// Entries 0 and 1 collapse into STANDARD, and later entries are shifted down by one: entry 4
// becomes the style with value 3. The cast ties the entry order to the numeric values of
// StyleType, so reordering that enum changes what an entry plays.
StyleType StylePanel::StyleOf(int entry) {
  return entry <= 1 ? StyleType::STANDARD : static_cast<StyleType>(entry - 1);
}

// Reverse of StyleOf for the four listed styles: value 3 comes back as entry 4. STANDARD and
// unlisted values fall to entry 1, so a run begun from the tutorial entry, stored as STANDARD,
// reopens the panel on entry 1.
int StylePanel::EntryOf(StyleType style) {
  switch (style) {
    case StyleType::LASER:
    case StyleType::ONEDIMENSION:
    case StyleType::PATIENT:
    case StyleType::INFINITE:
      return static_cast<int>(style) + 1;
    default:
      return 1;
  }
}

// The thresholds are inclusive: with a needed level of 5, level 5 opens the entry and level 4 does
// not. An index outside the table counts as locked.
bool StylePanel::IsUnlocked(int entry, const StyleParams& params, const GlobalData& record) {
  switch (entry) {
    case 0:
    case 1:
      return true;
    case 2:
      return record.GetCurrentExpLevel() >= params.laser_expLevelNeeded;
    case 3:
      return record.GetCurrentExpLevel() >= params.oneDimension_expLevelNeeded;
    case 4:
      return record.GetCurrentExpLevel() >= params.patient_expLevelNeeded;
    case 5:
      // The first victory opens it, not experience.
      return record.gameFinished;
    default:
      return false;
  }
}

// Returns a reference into params, so the config must outlive its use. Entry 1 and any unknown
// index share the standard icon.
const engine::SpriteRef& StylePanel::IconOf(int entry, const StyleParams& params) {
  switch (entry) {
    case 0:
      return params.tutorial_icon;
    case 2:
      return params.laser_icon;
    case 3:
      return params.oneDimension_icon;
    case 4:
      return params.patient_icon;
    case 5:
      return params.infinite_icon;
    default:
      return params.standard_icon;
  }
}

const TextRef& StylePanel::DescriptionOf(int entry, const StyleParams& params) {
  switch (entry) {
    case 0:
      return params.tutorial_description;
    case 2:
      return params.laser_description;
    case 3:
      return params.oneDimension_description;
    case 4:
      return params.patient_description;
    case 5:
      return params.infinite_description;
    default:
      return params.standard_description;
  }
}

void StylePanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = hub->MatchData();
  // Without match data the panel falls back to the standard entry. current must be set before
  // RefreshData, which reads it for every choice it makes.
  current = EntryOf(match ? match->match_style : StyleType::STANDARD);
  RefreshData();
  Extensions::TransitionIn(gameObject(), false, true);
}

void StylePanel::RefreshData() {
  base::BaseUtility::SetActive(previousButton, current > 0);
  // With six entries the last index is 5, so the next button goes off there, just as the previous
  // button goes off at 0.
  base::BaseUtility::SetActive(nextButton, current < max - 1);
  LevelHub* hub = LevelHub::Instance();
  const GlobalData* record = hub->GlobalData();
  // Without a saved record nothing can be judged open or locked, so the picture, text and select
  // button keep their state; the paging buttons have already been updated.
  if (!record) return;
  const StyleParams& params = hub->configLevel->styleParams;

  if (!IsUnlocked(current, params, *record)) {
    ShowLocked();
  } else {
    if (visual) visual->sprite = IconOf(current, params);
    const TextRef& description = DescriptionOf(current, params);
    if (descriptionText)
      descriptionText->text = description ? description->GetText() : std::string();
    // Switched back on explicitly, since paging over a locked entry turned it off.
    base::BaseUtility::SetActive(selectButton, true);
  }
  // Both branches end here, so a locked entry's picture and text enter the same way as an open
  // one's, after their content has been set.
  Enter(visual ? visual->gameObject() : nullptr);
  Enter(descriptionText ? descriptionText->gameObject() : nullptr);
}

// The three experience entries pick a number and share one template, filled at the end; the
// victory entry has a text without a number and returns early. configText is dereferenced before
// the switch, so it must exist even for entries that yield an empty string.
std::string StylePanel::LockedLabel(int entry, const StyleParams& params) {
  const ConfigText& texts = *LevelHub::Instance()->configText;
  int level = 0;
  switch (entry) {
    case 2:
      level = params.laser_expLevelNeeded;
      break;
    case 3:
      level = params.oneDimension_expLevelNeeded;
      break;
    case 4:
      level = params.patient_expLevelNeeded;
      break;
    case 5:
      return ConfigText::Required(texts.Select_LockedVictory_Label, "Select_LockedVictory_Label");
    default:
      return std::string();
  }
  return FillPlaceholder(
      ConfigText::Required(texts.Select_LockedLevel_Label, "Select_LockedLevel_Label"),
      std::to_string(level));
}

void StylePanel::ShowLocked() {
  if (visual) visual->sprite = lockedSprite;
  if (descriptionText) {
    descriptionText->text = LockedLabel(current, LevelHub::Instance()->configLevel->styleParams);
  }
  base::BaseUtility::SetActive(selectButton, false);
}

void StylePanel::Select() {
  // The button's active state doubles as the lock check: ShowLocked switches it off, so the entry
  // is not tested against the record again here.
  if (!selectButton || !selectButton->activeSelf()) return;
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  if (!match) return;
  PlayButtonPress();
  // Stored before the level is shown and the run is reported, since StartGame below is given this
  // value.
  match->match_style = StyleOf(current);
  // The tutorial plays every lesson again on a record of its own; the saved flags stay.
  if (current == kTutorialEntry) match->tutorialData = std::make_shared<TutorialData>();
  Extensions::TransitionOut(gameObject(), false);
  hub->uiLogic->ShowLevel();
  MainStage* stage = hub->MainStage();
  // Raised after the HUD has been asked to show; this flag is what releases the waiting stage.
  if (stage && stage->stageData) stage->stageData->stageStarted = true;
  AnalyticsManager::StartGame(match->match_style);
}

}  // namespace game
