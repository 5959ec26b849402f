#pragma once

#include "game/ui/UIPanel.h"

namespace game {

// A selection panel that pages through its entries (ships, styles) and goes back to the main
// menu. Previous and Next stay within 0..max-1: a click at either end does nothing, not even
// the button sound.
class PagedPanel : public UIPanel {
 public:
  int current = 0;  // entry on show
  int max = 0;      // entries there are

  void Previous();
  void Next();
  void GoBack();
  // Shows the entry `current`.
  virtual void RefreshData() = 0;

 protected:
  // Binds the paging buttons to Previous, Next and GoBack.
  void BindPaging(engine::GameObject* previousButton, engine::GameObject* nextButton,
                  engine::GameObject* backButton);
};

}  // namespace game
