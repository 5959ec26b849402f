/*
 * Steps an index through a panel's entries and has the derived panel redraw after each step.
 */
#include "game/ui/PagedPanel.h"

#include "game/flow/LevelHub.h"
#include "game/ui/UILogic.h"

namespace game {

void PagedPanel::Previous() {
  if (current <= 0) return;
  PlayButtonPress();
  --current;
  RefreshData();
}

void PagedPanel::Next() {
  // With max 3 the last entry is 2. With max 0 the limit is -1, so an empty panel never moves.
  if (current >= max - 1) return;
  PlayButtonPress();
  ++current;
  RefreshData();
}

void PagedPanel::GoBack() {
  PlayButtonPress();
  LevelHub::Instance()->uiLogic->ShowMainMenuPanel();
}

void PagedPanel::BindPaging(engine::GameObject* previousButton, engine::GameObject* nextButton,
                            engine::GameObject* backButton) {
  OnClick(previousButton, [this] { Previous(); });
  OnClick(nextButton, [this] { Next(); });
  OnClick(backButton, [this] { GoBack(); });
}

}  // namespace game
