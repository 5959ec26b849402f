#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. Rotation is kept as
// Euler degrees (applied Z, then X, then Y); world values are derived through the parent chain
// as full 3D affine transforms and cached until something above changes.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  // Local values.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::vec3& localEulerAngles() const { return localEuler_; }
  const glm::vec3& localScale() const { return localScale_; }
  glm::quat localRotation() const;
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalRotation(const glm::quat& q);

  // World values.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& worldPosition);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& worldRotation);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& worldDegrees);
  // World scale as seen along the object's own axes (exact without skew).
  glm::vec3 lossyScale() const;

  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;

  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Adds Euler degrees to the local rotation.
  void Rotate(const glm::vec3& degrees) { SetLocalEulerAngles(localEuler_ + degrees); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // With worldPositionStays the world position, rotation and scale are kept; otherwise the local
  // values are kept. Reparenting across scenes moves the subtree to the parent's scene.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return children_[index]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;
  // Finds a descendant by a relative path of child names separated by '/'.
  Transform* Find(std::string_view path) const;

  // Counts the parent changes of every transform (a move, an object joining or leaving its
  // parent), so a cache of the hierarchy's shape can tell with one comparison that it is stale.
  static uint64_t hierarchyVersion() { return hierarchyVersion_; }
  static void HierarchyChanged() { ++hierarchyVersion_; }

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void Detach();
  const glm::quat& CachedLocalRotation() const;
  const glm::mat4& CachedWorldToLocal() const;

  static inline uint64_t hierarchyVersion_ = 1;

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::vec3 localEuler_{0.0f};
  glm::vec3 localScale_{1.0f};
  // Derived values, each rebuilt on first use after what it depends on changed. dirty_ implies
  // inverseDirty_.
  mutable glm::mat4 world_{1.0f};
  mutable glm::mat4 inverse_{1.0f};
  mutable glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool dirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable bool rotationDirty_ = true;
};

// Quaternion of Euler degrees in the engine's order (Z, then X, then Y) and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
