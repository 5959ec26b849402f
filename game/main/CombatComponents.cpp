/*
 * Binds string names to the component classes for bullets, their pools and particle effects, so
 * the registry can find a class by name. Data must spell the names exactly as here.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/flow/ParticlesLogic.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/main/MainBulletLaser.h"

namespace game {

void RegisterCombatComponents(engine::ComponentRegistry& registry) {
  registry.Register<MainBullet>("MainBullet");
  registry.Register<MainBulletLaser>("MainBulletLaser");
  registry.Register<BulletsLogic>("BulletsLogic");
  registry.Register<ParticleElement>("ParticleElement");
  registry.Register<ParticlesLogic>("ParticlesLogic");
}

}  // namespace game
