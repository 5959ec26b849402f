#include "game/ui/RunePanel.h"

namespace game {

void RunePanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
