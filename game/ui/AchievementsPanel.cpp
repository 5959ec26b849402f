/*
 * Fills the achievement rows from the records kept on the device and moves the screen in and out.
 * Fields binds the rows and labels, Awake refuses a panel whose labels are unset, and Show(true)
 * rereads the records through RefreshData before the transition starts, so the rows are current
 * when they appear. Going back hands over to the main menu panel through the hub.
 */
#include "game/ui/AchievementsPanel.h"

#include <utility>

#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldVisitor.h"
#include "engine/social/SocialRecords.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelHub.h"
#include "game/ui/UILogic.h"

namespace game {

using Extensions = base::BaseExtensionsUtilities;

void AchievementsPanel::Row::Fields(engine::FieldVisitor& v) {
  v("achievement", achievement);
  v.Range("achievement", static_cast<int>(achievement), 0, SocialManager::kAchievementCount - 1);
  v("stateText", stateText);
  v("badge", badge);
}

void AchievementsPanel::Fields(engine::FieldVisitor& v) {
  v("rows", rows);
  v("reachedLabel", reachedLabel);
  v("reachedOnLabel", reachedOnLabel);
  v("notReachedLabel", notReachedLabel);
  v("reachedColor", reachedColor);
  v("notReachedColor", notReachedColor);
  v("backButton", backButton);
}

void AchievementsPanel::Awake() {
  // RefreshData calls GetText on these three without a test, so an unset one stops the panel here,
  // with its key in the error path.
  for (const auto& [label, key] :
       {std::pair{&reachedLabel, "reachedLabel"}, std::pair{&reachedOnLabel, "reachedOnLabel"},
        std::pair{&notReachedLabel, "notReachedLabel"}})
    if (!*label)
      throw engine::DataError(engine::DataPaths::Data("prefabs/ui/achievements.json"),
                              std::string("/components/AchievementsPanel/") + key,
                              "expected the name of a text");
  OnClick(backButton, [this] { GoBack(); });
}

void AchievementsPanel::Show(bool show) {
  if (!show) {
    Extensions::TransitionOut(gameObject(), false);
    return;
  }
  RefreshData();
  Extensions::TransitionIn(gameObject(), false, true);
}

void AchievementsPanel::RefreshData() {
  const engine::SocialRecords* records = SocialManager::DeviceRecords();
  for (const Row& row : rows) {
    const std::string id = SocialManager::Identifier(row.achievement);
    // Without device records, no row counts as reached.
    const bool reached = records && records->Reached(id);
    // A row may lack its text or its badge; the other is still updated.
    if (row.stateText) {
      if (!reached) {
        row.stateText->text = notReachedLabel->GetText();
      } else {
        // Looked up only for a reached achievement. An empty date falls back to the label that
        // needs none.
        const std::string& date = records->achievements.at(id).reached;
        row.stateText->text = date.empty() ? reachedLabel->GetText()
                                           : FillPlaceholder(reachedOnLabel->GetText(), date);
      }
      row.stateText->color = reached ? reachedColor : notReachedColor;
    }
    if (row.badge) row.badge->color = reached ? reachedColor : notReachedColor;
  }
}

void AchievementsPanel::GoBack() {
  PlayButtonPress();
  LevelHub::Instance()->uiLogic->ShowMainMenuPanel();
}

}  // namespace game
