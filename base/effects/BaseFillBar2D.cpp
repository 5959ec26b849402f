/*
 * Shows a fraction by scaling its own transform along x, while moving, showing and destroying act
 * on a separate whole held in parent. Awake() fills in the references left unset and applies the
 * starting fraction. After that SetPercent() rescales at once, and Update() keeps the whole at the
 * followed object.
 */
#include "base/effects/BaseFillBar2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace base {

void BaseFillBar2D::Fields(engine::FieldVisitor& v) {
  v("_percent", _percent);
  v("follow", follow);
  v("followOffset", followOffset);
  v("parent", parent);
  v("spriteRenderer", spriteRenderer);
  v("image", image);
}

void BaseFillBar2D::Awake() {
  if (!parent) {
    engine::Transform* up = transform()->parent();
    // A bar with no parent is its own whole, so showing and moving it still work.
    parent = up ? up->gameObject() : gameObject();
  }
  if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!image) image = GetComponentInChildren<engine::Image>(true);
  UpdatePercent();
}

void BaseFillBar2D::Update() { UpdatePosition(); }

void BaseFillBar2D::SetPercent(float percent) {
  _percent = percent;
  UpdatePercent();
}

void BaseFillBar2D::UpdatePercent() {
  _percent = std::clamp(_percent, 0.0f, 1.0f);
  // The y and z scale are overwritten with 1, so a thickness set on this transform is lost;
  // SetPercent(1.4) ends as (1, 1, 1).
  transform()->SetLocalScale({_percent, 1.0f, 1.0f});
}

void BaseFillBar2D::UpdatePosition() {
  if (follow && parent)
    parent->transform().SetPosition(follow->transform().position() + followOffset);
}

engine::GameObject* BaseFillBar2D::GetParent() { return parent; }

void BaseFillBar2D::SetParent(engine::GameObject* newParent) {
  // The parent field still names the bar's whole afterwards; null detaches the whole from its
  // current parent.
  if (parent) parent->transform().SetParent(newParent ? &newParent->transform() : nullptr);
}

void BaseFillBar2D::FollowObject(engine::GameObject* target, glm::vec2 offset) {
  // Null ends the following and leaves the bar where it last stood.
  follow = target;
  followOffset = glm::vec3(offset, 0.0f);
}

void BaseFillBar2D::Show(bool show) {
  if (!parent) return;
  parent->SetActive(show);
  // Placed at once, so the bar does not wait for the next Update() to leave its old position.
  if (show) UpdatePosition();
}

void BaseFillBar2D::Delete() {
  if (parent) engine::Destroy(parent);
}

void BaseFillBar2D::SetBarColor(glm::vec4 colour) {
  if (spriteRenderer) spriteRenderer->color = colour;
  if (image) image->color = colour;
}

}  // namespace base
