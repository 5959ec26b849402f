#include "game/ui/GameOverPanel.h"

namespace game {

void GameOverPanel::Show(bool show, bool won) {
  if (show) victory = won;
  ShowPanel(show);
}

}  // namespace game
