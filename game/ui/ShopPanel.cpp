#include "game/ui/ShopPanel.h"

namespace game {

void ShopPanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
