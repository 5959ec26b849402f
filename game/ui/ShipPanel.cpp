#include "game/ui/ShipPanel.h"

namespace game {

void ShipPanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
