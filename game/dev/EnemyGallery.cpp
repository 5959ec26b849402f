/*
 * Shows one enemy kind by itself, sending its template through the main stage's own spawning. The
 * kind and look come from the component's fields unless a request was stored; that request lives
 * outside any scene and is read in Start, so it must be set before then. Start raises a DataError
 * naming the source and field on bad input, spawns the enemy on a one-point path and then swaps
 * the sprites of its pieces.
 */
#include "game/dev/EnemyGallery.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Catalog.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/PrefabLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/MainEnemy.h"
#include "game/main/MainStage.h"
#include "game/stages/EnemyPath.h"
#include "game/stages/EnemyPathPoint.h"

namespace game {

namespace {

// A static inside a function is built on first use, so a request can be stored before any gallery
// exists.
std::string& Requested() {
  static std::string name;
  return name;
}

}  // namespace

void EnemyGallery::SetRequestedKind(std::string request) { Requested() = std::move(request); }

const std::string& EnemyGallery::RequestedKind() { return Requested(); }

bool EnemyGallery::ParseRequest(const std::string& request, std::string& name, int& look) {
  const size_t colon = request.find(':');
  name = request.substr(0, colon);
  look = 0;
  // With no colon the whole request is the name; light:broken gives light and 2, while a bare
  // light: is refused because its empty rest matches no look.
  if (colon == std::string::npos) return true;
  static const char* kLooks[] = {"healthy", "damaged", "broken"};
  for (int i = 0; i < 3; ++i)
    if (request.compare(colon + 1, std::string::npos, kLooks[i]) == 0) {
      look = i;
      return true;
    }
  return false;
}

std::string EnemyGallery::TemplatePath(const std::string& name) {
  return engine::DataPaths::Data("prefabs/enemies/" + name + ".json");
}

void EnemyGallery::Fields(engine::FieldVisitor& v) {
  v("mainStage", mainStage);
  v("kind", kind);
  v("point", point);
  v("look", look);
}

void EnemyGallery::Start() {
  const std::string source = gameObject()->scene() ? gameObject()->scene()->name() : "gallery";
  std::string name = kind;
  int shownLook = look;
  // A request replaces both fields: plain light shows the healthy look even when the scene's look
  // is 2.
  if (!Requested().empty() && !ParseRequest(Requested(), name, shownLook))
    throw engine::DataError(source, "/EnemyGallery/look", "expected healthy, damaged or broken");
  if (!mainStage)
    throw engine::DataError(source, "/EnemyGallery/mainStage", "expected the main stage");
  // A missing or broken template stops here with its own file and JSON path.
  engine::GameObject* root = engine::Catalog::Current().prefabs().Get("enemies/" + name);
  auto* kindTemplate = root ? root->GetComponent<MainEnemy>() : nullptr;
  if (!kindTemplate)
    throw engine::DataError(TemplatePath(name), "/components", "expected a main enemy kind");

  // One point and endless loops: a shooter's wait there lasts for good, a prop stays on it.
  EnemyPath path;
  EnemyPathPoint hold;
  hold.p = point;
  hold.w = 1.0f;
  path.points.push_back(hold);
  std::vector<EnemyBase*> spawned;
  mainStage->SpawnEnemy(kindTemplate, &path, true, 0, spawned);
  // Null when nothing was spawned or the first enemy is not a MainEnemy; the check below then
  // returns early.
  enemy = spawned.empty() ? nullptr : dynamic_cast<MainEnemy*>(spawned.front());

  // Only the picture changes: health stays full, so the enemy plays as it would.
  if (!enemy || shownLook <= 0) return;
  for (EnemyPiece* piece : enemy->pieces) {
    if (!piece || !piece->spriteRenderer) continue;
    // A scene's look above 2 also ends up with the very damaged sprite.
    piece->spriteRenderer->sprite =
        shownLook == 1 ? piece->damagedSprite : piece->veryDamagedSprite;
  }
}

}  // namespace game
