#include "game/ui/PausePanel.h"

namespace game {

void PausePanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
