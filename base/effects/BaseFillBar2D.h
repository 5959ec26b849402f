#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
}  // namespace engine

namespace base {

// A bar scaled along x by a fill percentage (the experience bar). The component sits on the
// fill; its parent object is the bar's whole, which is moved, shown and destroyed as one and can
// follow another object around.
class BaseFillBar2D : public engine::Component {
 public:
  float _percent = 1.0f;  // kept in 0..1
  engine::GameObject* follow = nullptr;
  glm::vec3 followOffset{0.0f};
  // Found at creation when not set: the bar's parent object (the bar's own object when it has
  // no parent), the first sprite renderer and the first UI image among the bar's children.
  engine::GameObject* parent = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::Image* image = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  // Creation hook; also shows the designer's percentage.
  void Awake() override;
  // Per-frame hook.
  void Update() override;

  float Percent() const { return _percent; }
  void SetPercent(float percent);

  // Clamps the percentage to 0..1 and scales the bar to (percent, 1, 1).
  virtual void UpdatePercent();
  // Moves the bar's whole to the followed object's position plus the offset.
  virtual void UpdatePosition();
  virtual engine::GameObject* GetParent();
  // Puts the bar's whole under another object.
  virtual void SetParent(engine::GameObject* newParent);
  virtual void FollowObject(engine::GameObject* target, glm::vec2 offset);
  virtual void Show(bool show);
  virtual void Delete();
  virtual void SetBarColor(glm::vec4 colour);
};

}  // namespace base
