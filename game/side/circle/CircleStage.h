#pragma once

#include <vector>

#include "game/stages/StageBase.h"

namespace engine {
class Transform;
}

namespace game {

class CircleEnemy;
class CircleExpand;
class CircleShip;

// The circle stage: the ship stays put while rings of obstacles travel outward from the centre
// of a container, and holding a button turns the container (and a background layer with it) so
// that a gap passes over the ship. New rings leave in the direction of a barrel that turns by
// itself and reverses with every pattern. Rings with no rules of their own expand from the star
// at the centre every two seconds.
class CircleStage : public StageBase {
 public:
  // The turning frame: obstacles and coins fly out from its position, by its turn; the
  // expanding rings are its children.
  engine::GameObject* container = nullptr;
  CircleShip* circleShip = nullptr;    // the same object as ship
  engine::GameObject* star = nullptr;  // the centre marker the expanding rings start from
  engine::GameObject* circleExpandTemplate = nullptr;  // carries a CircleExpand
  engine::GameObject* rotateBackground = nullptr;      // turns with the container

  float stageAngle = 0.0f;   // the container's turn, degrees, driven by the holds
  float barrelAngle = 0.0f;  // where new rings leave from, degrees, relative to the container
  // Every expanding ring made so far; an inactive one is reused before a new one is made.
  std::vector<CircleExpand*> circleExpandList;
  // The barrel's direction (true: increasing angle) and speed before the speed factor. Both
  // carry over from visit to visit and from run to run.
  bool spinLeft = false;
  float spinSpeed = 0.0f;
  float circleSpawnCooldown = 0.0f;  // scaled seconds until the next expanding ring

  CircleStage() { stageType = StageType::CIRCLE; }

  void Fields(engine::FieldVisitor& v) override;

  void InitStage() override;
  void EndStage() override;
  void CleanStage() override;
  void SwitchedPattern() override;
  // One ring of the template's divisions, spread evenly round the circle from the barrel; value
  // lets each obstacle grow by up to half its size at 50.
  void SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* path, bool infiniteLoop, int value,
                  std::vector<EnemyBase*>& spawned) override;
  void PressLeft() override;
  void PressRight() override;
  void HoldLeft() override;
  void HoldRight() override;
  // Turns the barrel and starts an expanding ring every two seconds.
  void FixedUpdate() override;

  // Puts t at distance from the container's position, in the direction angle (degrees) plus
  // the container's turn. Only x and y change.
  void PlaceOnCircle(engine::Transform& t, float angle, float distance) const;

 protected:
  bool TutorialData::*TutorialFlag() const override;
  TutorialStep TutorialOverlay() const override { return TutorialStep::CIRCLE; }

 private:
  void Turn(float degrees);
  void StartExpandingRing();
  CircleEnemy* RingTemplate(EnemyBase* enemyBase) const;
};

}  // namespace game
