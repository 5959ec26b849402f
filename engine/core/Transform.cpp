#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  if (r.x == 0.0f && r.y == 0.0f) return glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  // Inverse of qy * qx * qz: read the rotation matrix of that order.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]; element (row 1, col 2) is -sin(x).
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold all of the remaining turn into Y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (e[i] < 0.0f) e[i] += 360.0f;
    if (e[i] >= 360.0f) e[i] -= 360.0f;
  }
  return e;
}

namespace {
// Bit for bit, so a write of the same value (even -0 over +0) keeps the caches only when they
// would come out the same.
bool Same(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Sum of the Z turns from t up to the root when every one of them turns about Z only (then the
// world rotation is that single turn); false otherwise.
bool FlatTurn(const Transform* t, float& z) {
  z = 0.0f;
  for (; t; t = t->parent()) {
    const glm::vec3& e = t->localEulerAngles();
    if (e.x != 0.0f || e.y != 0.0f) return false;
    z += e.z;
  }
  return true;
}

// Degrees folded into [0, 360), as QuatToEuler reports them.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

glm::quat Transform::localRotation() const { return CachedLocalRotation(); }

const glm::quat& Transform::CachedLocalRotation() const {
  if (rotationDirty_) {
    localRotation_ = EulerToQuat(localEuler_);
    rotationDirty_ = false;
  }
  return localRotation_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  // Most writes in a busy frame put back what is there already; those leave the subtree's
  // matrices valid.
  if (Same(p, localPosition_)) return;
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  if (Same(degrees, localEuler_)) return;
  localEuler_ = degrees;
  rotationDirty_ = true;
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (Same(s, localScale_)) return;
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) { SetLocalEulerAngles(QuatToEuler(q)); }

void Transform::MarkDirty() {
  if (dirty_) {
    // Children of a dirty transform are dirty already, except ones attached since; check them.
    for (Transform* c : children_)
      if (!c->dirty_) c->MarkDirty();
    return;
  }
  dirty_ = true;
  inverseDirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (!dirty_) return world_;
  if (localEuler_.x == 0.0f && localEuler_.y == 0.0f) {
    // Turned about Z only, as nearly everything on a flat stage is: translate * turn * scale is
    // written out directly, and only the parent columns it mixes are multiplied in.
    // The kept turn is (cos z/2, 0, 0, sin z/2), which gives the cosine and sine without trig.
    const glm::quat& q = CachedLocalRotation();
    const float c = 1.0f - 2.0f * q.z * q.z;
    const float s = 2.0f * q.w * q.z;
    const glm::vec2 ax{c * localScale_.x, s * localScale_.x};
    const glm::vec2 ay{-s * localScale_.y, c * localScale_.y};
    const glm::vec3& p = localPosition_;
    if (parent_) {
      const glm::mat4& m = parent_->localToWorldMatrix();
      world_[0] = m[0] * ax.x + m[1] * ax.y;
      world_[1] = m[0] * ay.x + m[1] * ay.y;
      world_[2] = m[2] * localScale_.z;
      world_[3] = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
    } else {
      world_ = glm::mat4(ax.x, ax.y, 0.0f, 0.0f, ay.x, ay.y, 0.0f, 0.0f, 0.0f, 0.0f, localScale_.z,
                         0.0f, p.x, p.y, p.z, 1.0f);
    }
  } else {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(CachedLocalRotation()) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  }
  dirty_ = false;
  return world_;
}

const glm::mat4& Transform::CachedWorldToLocal() const {
  const glm::mat4& world = localToWorldMatrix();
  if (inverseDirty_) {
    inverse_ = glm::inverse(world);
    inverseDirty_ = false;
  }
  return inverse_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return CachedWorldToLocal(); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& worldPosition) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

glm::quat Transform::rotation() const {
  glm::quat q = CachedLocalRotation();
  for (const Transform* p = parent_; p; p = p->parent_) q = p->CachedLocalRotation() * q;
  return q;
}

void Transform::SetRotation(const glm::quat& worldRotation) {
  glm::quat parentRot = parent_ ? parent_->rotation() : glm::quat(1, 0, 0, 0);
  SetLocalRotation(glm::inverse(parentRot) * worldRotation);
}

glm::vec3 Transform::eulerAngles() const {
  if (!parent_) return localEuler_;
  float z;
  if (FlatTurn(this, z)) return {0.0f, 0.0f, Wrap360(z)};
  return QuatToEuler(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& worldDegrees) {
  if (!parent_) {
    SetLocalEulerAngles(worldDegrees);
    return;
  }
  float parentZ;
  if (worldDegrees.x == 0.0f && worldDegrees.y == 0.0f && FlatTurn(parent_, parentZ)) {
    // A Z turn under parents turning about Z only stays a Z turn: no quaternions needed.
    SetLocalEulerAngles({0.0f, 0.0f, Wrap360(worldDegrees.z - parentZ)});
    return;
  }
  SetRotation(EulerToQuat(worldDegrees));
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::right() const { return glm::normalize(rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Transform::up() const { return glm::normalize(rotation() * glm::vec3(0, 1, 0)); }
glm::vec3 Transform::forward() const { return glm::normalize(rotation() * glm::vec3(0, 0, 1)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(CachedWorldToLocal() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::Detach() {
  HierarchyChanged();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
  } else if (Scene* s = gameObject_->scene()) {
    s->RemoveRoot(gameObject_);
  }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A transform can never become its own ancestor.
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;

  glm::vec3 worldPos{0.0f}, worldScale{1.0f};
  glm::quat worldRot{1, 0, 0, 0};
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }

  Detach();
  Scene* targetScene = newParent ? newParent->gameObject_->scene() : gameObject_->scene();
  if (targetScene != gameObject_->scene()) gameObject_->SetSceneRecursive(targetScene);
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(this);
  else if (targetScene)
    targetScene->AddRoot(gameObject_);

  if (worldPositionStays) {
    glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    glm::vec3 s = worldScale;
    for (int i = 0; i < 3; ++i)
      s[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
    localScale_ = s;
    glm::quat parentRot = newParent ? newParent->rotation() : glm::quat(1, 0, 0, 0);
    localEuler_ = QuatToEuler(glm::inverse(parentRot) * worldRot);
    rotationDirty_ = true;
    dirty_ = true;
    localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
  }
  dirty_ = false;
  MarkDirty();
  gameObject_->RefreshActive();
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    const auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
  }
  if (Scene* s = gameObject_->scene()) {
    const auto& roots = s->roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject_) - roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
  } else if (Scene* s = gameObject_->scene()) {
    s->RemoveRoot(gameObject_);
    s->AddRoot(gameObject_, index);
  }
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : INT32_MAX);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    if (part == "..") {
      next = t->parent_;
    } else {
      for (Transform* c : t->children_)
        if (c->gameObject_->name == part) {
          next = c;
          break;
        }
    }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

}  // namespace engine
