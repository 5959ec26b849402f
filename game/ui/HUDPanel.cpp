#include "game/ui/HUDPanel.h"

namespace game {

void HUDPanel::Init() { Show(false); }

void HUDPanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
