#include "game/enemies/EnemyBase.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void EnemyBase::Fields(engine::FieldVisitor& v) { v("type", type); }

}  // namespace game
