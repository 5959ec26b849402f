#include "game/ui/LanguagePanel.h"

namespace game {

void LanguagePanel::Show(bool show) { ShowPanel(show); }

}  // namespace game
