#include "game/ui/TutorialPanel.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void TutorialPanel::Fields(engine::FieldVisitor& v) { v("stageDodgePanel", stageDodgePanel); }

void TutorialPanel::Show(bool show, engine::GameObject* /*dodgePanel*/) { ShowPanel(show); }

}  // namespace game
