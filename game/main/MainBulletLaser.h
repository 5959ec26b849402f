#pragma once

#include <vector>

#include "engine/physics/RaycastHit2D.h"
#include "game/main/MainBullet.h"

namespace engine {
class LineRenderer;
}

namespace game {

// An instant beam: it resolves its hits by a box cast the moment it is fired and shows its
// line for a tenth of a second.
class MainBulletLaser : public MainBullet {
 public:
  engine::LineRenderer* lineRenderer = nullptr;
  float time = 0.1f;   // seconds left
  bool spent = false;  // the beam has been cast

  void Fields(engine::FieldVisitor& v) override;

  void ResetBullet() override;
  void SetVelocity(float spd, glm::vec2 dir) override;
  void FixedUpdate() override;
  // Contacts never pool a beam; it leaves when its time is up.
  void PoolBullet() override {}

 private:
  // The cast's hits, kept per beam: a hit may fire another beam (a cannon returning a laser)
  // while this one still walks its list, and a warm pool casts without allocating.
  std::vector<engine::RaycastHit2D> hits_;
};

}  // namespace game
