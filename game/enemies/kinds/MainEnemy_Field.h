#pragma once

#include <glm/vec2.hpp>

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// What the two speed fields share: bullets and enemies pass through untouched, and whatever is
// inside the field's trigger area flies at the field's factor until it leaves.
class MainEnemy_Field : public MainEnemy {
 public:
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  // The balance factor of this field.
  virtual float Modifier() const = 0;
  // True for a bullet direction that goes the field's way.
  virtual bool FliesWith(glm::vec2 direction) const = 0;
};

}  // namespace game
