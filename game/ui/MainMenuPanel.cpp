#include "game/ui/MainMenuPanel.h"

namespace game {

void MainMenuPanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
