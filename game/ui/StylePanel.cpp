#include "game/ui/StylePanel.h"

namespace game {

void StylePanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
