#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace game {

class MainEnemy;
class MainStage;

// Development view of one enemy kind: on start it spawns the template enemies/KIND through the
// main stage, the way a wave does, onto a single point of its own path. Shooting enemies wait
// there facing the ship for good and props stay put, so each kind can be looked at, drawn and
// tested alone.
class EnemyGallery : public engine::Component {
 public:
  MainStage* mainStage = nullptr;
  std::string kind = "light";  // template name under data/prefabs/enemies
  // Where the enemy stands: x from the playfield's centre, y from its bottom edge.
  glm::vec2 point{0.0f, 7.5f};
  // The look every piece shows: 0 healthy, 1 damaged, 2 very damaged.
  int look = 0;

  MainEnemy* enemy = nullptr;  // the spawned enemy

  // A kind asked for from outside the scene (the simulator's --gallery), as "KIND" or
  // "KIND:LOOK" with LOOK one of healthy, damaged, broken; it wins over the scene's own fields.
  static void SetRequestedKind(std::string request);
  static const std::string& RequestedKind();
  // Splits a request into the template name and the look; false for an unknown look.
  static bool ParseRequest(const std::string& request, std::string& name, int& look);
  // The template file of a kind, for checks before a scene loads.
  static std::string TemplatePath(const std::string& name);

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace game
