/*
 * Fires bullets from per-type pools and takes them back. Init checks the templates of all types;
 * Shoot then reuses or clones a bullet, fills in its shooter, position, damage and velocity, and
 * appends it to activeBullets. A bullet leaves that list singly through PoolBullet, or together
 * with the rest through PoolActiveBullets, and lands on the stack of its type either way. The
 * type's number indexes the stacks and the tables here, so all of them must share the order of
 * MainBulletType.
 */
#include "game/main/BulletsLogic.h"

#include <algorithm>
#include <string>

#include "base/audio/SoundManager.h"
#include "engine/data/DataError.h"
#include "engine/data/ObjectLoader.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigBullets.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigLoader.h"
#include "game/flow/LevelHub.h"
#include "game/main/MainBullet.h"

namespace game {

namespace {

// What firing a type takes: its template, its damage, its speed (none for the beams) and the
// sound of the shot.
struct TypeRecord {
  engine::GameObject* ConfigBullets::*bulletTemplate;
  int MainParams::*damage;
  float MainParams::*speed;
  base::BaseAudioElement ConfigAudio::*sound;
};

// Indexed by the number of the type, so a new type needs its row at the matching place. A null
// speed marks a type that Shoot starts with speed 0.
constexpr TypeRecord kTypes[kMainBulletTypeCount] = {
    {&ConfigBullets::enemyBullet, &MainParams::bullet_enemy_damage, &MainParams::bullet_enemy_speed,
     &ConfigAudio::bulletEnemy},
    {&ConfigBullets::enemySmallBullet, &MainParams::bullet_enemySmall_damage,
     &MainParams::bullet_enemySmall_speed, &ConfigAudio::bulletEnemy},
    {&ConfigBullets::mainTelerporter, &MainParams::bullet_teleporter_damage,
     &MainParams::bullet_teleporter_speed, &ConfigAudio::bulletEnemy},
    {&ConfigBullets::mainCharger, &MainParams::bullet_charger_damage, nullptr,
     &ConfigAudio::bulletEnemy},
    {&ConfigBullets::frienlyBullet, &MainParams::bullet_friendly_damage,
     &MainParams::bullet_friendly_speed, &ConfigAudio::bulletEnemy},
    {&ConfigBullets::frienlySmallBullet, &MainParams::bullet_friendlySmall_damage,
     &MainParams::bullet_friendlySmall_speed, &ConfigAudio::bulletEnemy},
    {&ConfigBullets::mainShip1, &MainParams::bullet_ship1_damage, &MainParams::bullet_ship1_speed,
     &ConfigAudio::bulletMainShip},
    {&ConfigBullets::mainShip2, &MainParams::bullet_ship2_damage, &MainParams::bullet_ship2_speed,
     &ConfigAudio::bulletMainShip},
    {&ConfigBullets::mainLaser1, &MainParams::bullet_laser1_damage, nullptr,
     &ConfigAudio::bulletMainLaser},
    {&ConfigBullets::mainLaser2, &MainParams::bullet_laser2_damage, nullptr,
     &ConfigAudio::bulletMainLaser},
};

// Member names for error messages, in the same order as kTypes; they must be kept in step by hand.
constexpr const char* kTemplateFields[kMainBulletTypeCount] = {
    "enemyBullet",        "enemySmallBullet", "mainTelerporter", "mainCharger", "frienlyBullet",
    "frienlySmallBullet", "mainShip1",        "mainShip2",       "mainLaser1",  "mainLaser2"};

int Index(MainBulletType t) { return static_cast<int>(t); }

// Falls back to a plain description when the loader knows no path, so an error still says which
// configuration is meant.
std::string ConfigFile(const LevelHub& hub) {
  std::string path = ConfigLoader::PathOf(hub.configBullets.name());
  return path.empty() ? std::string("bullet configuration") : path;
}

// The template of a type, which must be a bullet of that type, or the pools would mix types.
const MainBullet* TemplateOf(const LevelHub& hub, MainBulletType t) {
  const int i = Index(t);
  const std::string field = std::string("/") + kTemplateFields[i];
  engine::GameObject* original = (*hub.configBullets).*kTypes[i].bulletTemplate;
  if (!original) throw engine::DataError(ConfigFile(hub), field, "expected a bullet template");
  const MainBullet* bullet = original->GetComponent<MainBullet>();
  if (!bullet)
    throw engine::DataError(ConfigFile(hub), field, "expected a template with a MainBullet");
  // If the template in mainShip1, row 6, holds a bullet of type 7, the error names the field
  // /mainShip1 and reads "expected a MainBullet of type 6, found 7".
  if (bullet->type != t)
    throw engine::DataError(ConfigFile(hub), field,
                            "expected a MainBullet of type " + std::to_string(i) + ", found " +
                                std::to_string(Index(bullet->type)));
  return bullet;
}

}  // namespace

void BulletsLogic::Init() {
  for (auto& stack : bullets) stack.clear();
  activeBullets.clear();
  // A broken template stops the start-up rather than the first shot of its type.
  const LevelHub& hub = *LevelHub::Instance();
  // Called for its exceptions alone; the returned template is dropped and looked up again when
  // Shoot has to clone.
  for (int i = 0; i < kMainBulletTypeCount; ++i) TemplateOf(hub, static_cast<MainBulletType>(i));
}

MainBullet* BulletsLogic::Shoot(glm::vec2 startPos, glm::vec2 dir, engine::GameObject* parentObject,
                                MainBulletType bulletType, bool playSound) {
  LevelHub* hub = LevelHub::Instance();
  const int i = Index(bulletType);
  if (i < 0 || i >= kMainBulletTypeCount) return nullptr;

  std::vector<MainBullet*>& stack = bullets[i];
  MainBullet* b = nullptr;
  if (!stack.empty()) {
    b = stack.back();
    stack.pop_back();
  } else {
    b = engine::Instantiate(TemplateOf(*hub, bulletType), transform());
    // Switched off like a pooled bullet, so a new copy is set up in the same state and both are
    // switched on at the same point below.
    b->gameObject()->SetActive(false);
  }

  b->parentObject = parentObject;
  b->transform()->SetParent(transform(), true);
  const float z = b->transform()->position().z;
  b->transform()->SetPosition({startPos.x, startPos.y, z});
  const TypeRecord& record = kTypes[i];
  const MainParams& params = hub->configLevel->mainParams;
  // Read from the level parameters at each shot, since a pooled bullet still carries the values of
  // its last flight.
  b->damage = params.*record.damage;
  const float speed = record.speed ? params.*record.speed : 0.0f;

  b->gameObject()->SetActive(true);
  // The reset must come before SetVelocity: it puts speedModifier back to 1, and SetVelocity
  // multiplies by it. Otherwise a slowed bullet would start its next flight slowed. It also
  // follows the move to startPos, so the trail is cleared at the new place.
  b->ResetBullet();
  b->SetVelocity(speed, dir);

  if (playSound) base::SoundManager::Instance()->PlaySound(&((*hub->configAudio).*record.sound));

  activeBullets.push_back(b);
  return b;
}

void BulletsLogic::PoolBullet(MainBullet* b) {
  if (!b) return;
  b->gameObject()->SetActive(false);
  auto it = std::find(activeBullets.begin(), activeBullets.end(), b);
  std::vector<MainBullet*>& stack = bullets[Index(b->type)];
  // The active list is searched first, so the stack is searched only for a bullet that is not in
  // flight. Erasing, rather than swapping with the last entry, keeps the firing order.
  if (it != activeBullets.end()) {
    activeBullets.erase(it);
  } else if (std::find(stack.begin(), stack.end(), b) != stack.end()) {
    // Already back (the hit that consumed it also ended the stage): pushing it twice would
    // hand one object to two shots.
    return;
  }
  stack.push_back(b);
}

void BulletsLogic::PoolActiveBullets() {
  // Handlers of the switch-off (a field letting a bullet go) may fire new bullets; those join
  // the emptied list and stay in flight.
  discarding_.swap(activeBullets);
  // The loop runs over the swapped-out list because a Shoot during it appends to activeBullets,
  // which could move that list's storage under the iteration. The bullets go straight to their
  // stacks, as they have already left the active list.
  for (MainBullet* b : discarding_) {
    b->ShowDiscardEffect(b->Position());
    b->gameObject()->SetActive(false);
    bullets[Index(b->type)].push_back(b);
  }
  discarding_.clear();
}

}  // namespace game
