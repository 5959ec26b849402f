#include "game/ui/SettingsPanel.h"

namespace game {

void SettingsPanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
