/*
 * Reads and writes a transform's position, rotation and scale, a few axes at a time. Each public
 * setter packs its arguments into a three-component vector, picks an axis mask and passes both to
 * one of five helpers. The helper reads the current vector, merges the two through Apply and
 * writes the whole vector back, so unnamed axes are rewritten with the value just read.
 * MoveTowards and DistanceTo use no mask and work on the world position. Nothing is kept between
 * calls.
 */
#include "base/extensions/BaseExtensions.h"

#include "engine/core/Transform.h"

namespace base {
namespace {

// One rule for every setter: the named components are replaced, or added to when `add`.
glm::vec3 Apply(glm::vec3 current, glm::bvec3 named, glm::vec3 value, bool add) {
  // With current (1, 2, 3), the x and z axes named and value (5, 0, 7), replacing gives (5, 2, 7)
  // and adding gives (6, 2, 10).
  for (int i = 0; i < 3; ++i)
    if (named[i]) current[i] = add ? current[i] + value[i] : value[i];
  return current;
}

// The mask alone decides which axes change. The zeros that setters put in unnamed slots are mere
// fillers and never reach the transform, even when replacing.
constexpr glm::bvec3 kX{true, false, false}, kY{false, true, false}, kZ{false, false, true};
constexpr glm::bvec3 kXY{true, true, false}, kXZ{true, false, true}, kXYZ{true, true, true};

// Reading and writing must stay in the same space: a world value merged into a local vector would
// misplace the object under a moved parent.
void World(engine::Transform& t, glm::bvec3 named, glm::vec3 v, bool add) {
  t.SetPosition(Apply(t.position(), named, v, add));
}
void Local(engine::Transform& t, glm::bvec3 named, glm::vec3 v, bool add) {
  t.SetLocalPosition(Apply(t.localPosition(), named, v, add));
}
// Adding sums each Euler angle on its own; it does not compose a turn with the current rotation.
// No wrapping happens here either: 350 plus 20 is handed on as 370.
void Rot(engine::Transform& t, glm::bvec3 named, glm::vec3 v, bool add) {
  t.SetEulerAngles(Apply(t.eulerAngles(), named, v, add));
}
void LocalRot(engine::Transform& t, glm::bvec3 named, glm::vec3 v, bool add) {
  t.SetLocalEulerAngles(Apply(t.localEulerAngles(), named, v, add));
}
// Adding is a sum, not a factor: a scale of 2 with 0.5 added becomes 2.5, not 1.
void Scale(engine::Transform& t, glm::bvec3 named, glm::vec3 v, bool add) {
  t.SetLocalScale(Apply(t.localScale(), named, v, add));
}

}  // namespace

glm::vec3 BaseExtensions::GetPos(const T& t) { return t.position(); }
glm::vec2 BaseExtensions::GetPosXY(const T& t) { return glm::vec2(t.position()); }
void BaseExtensions::SetPosX(T& t, float x, bool add) { World(t, kX, {x, 0, 0}, add); }
void BaseExtensions::SetPosY(T& t, float y, bool add) { World(t, kY, {0, y, 0}, add); }
void BaseExtensions::SetPosZ(T& t, float z, bool add) { World(t, kZ, {0, 0, z}, add); }
void BaseExtensions::SetPosXY(T& t, glm::vec2 xy, bool add) { World(t, kXY, {xy, 0}, add); }
void BaseExtensions::SetPosXY(T& t, float x, float y, bool add) { World(t, kXY, {x, y, 0}, add); }
// The second component of the pair is the world z, so (3, 8) sets x to 3 and z to 8 and leaves y
// alone.
void BaseExtensions::SetPosXZ(T& t, glm::vec2 xz, bool add) { World(t, kXZ, {xz.x, 0, xz.y}, add); }
void BaseExtensions::SetPosXZ(T& t, float x, float z, bool add) { World(t, kXZ, {x, 0, z}, add); }
void BaseExtensions::SetPos(T& t, glm::vec3 p, bool add) { World(t, kXYZ, p, add); }
void BaseExtensions::SetPos(T& t, float x, float y, float z, bool add) {
  World(t, kXYZ, {x, y, z}, add);
}

glm::vec3 BaseExtensions::GetLocalPos(const T& t) { return t.localPosition(); }
glm::vec2 BaseExtensions::GetLocalPosXY(const T& t) { return glm::vec2(t.localPosition()); }
void BaseExtensions::SetLocalPosX(T& t, float x, bool add) { Local(t, kX, {x, 0, 0}, add); }
void BaseExtensions::SetLocalPosY(T& t, float y, bool add) { Local(t, kY, {0, y, 0}, add); }
void BaseExtensions::SetLocalPosZ(T& t, float z, bool add) { Local(t, kZ, {0, 0, z}, add); }
void BaseExtensions::SetLocalPosXY(T& t, glm::vec2 xy, bool add) { Local(t, kXY, {xy, 0}, add); }
void BaseExtensions::SetLocalPosXY(T& t, float x, float y, bool add) {
  Local(t, kXY, {x, y, 0}, add);
}
// Same pairing as the world version: xz.y lands in the local z slot.
void BaseExtensions::SetLocalPosXZ(T& t, glm::vec2 xz, bool add) {
  Local(t, kXZ, {xz.x, 0, xz.y}, add);
}
void BaseExtensions::SetLocalPosXZ(T& t, float x, float z, bool add) {
  Local(t, kXZ, {x, 0, z}, add);
}
void BaseExtensions::SetLocalPos(T& t, glm::vec3 p, bool add) { Local(t, kXYZ, p, add); }
void BaseExtensions::SetLocalPos(T& t, float x, float y, float z, bool add) {
  Local(t, kXYZ, {x, y, z}, add);
}

glm::vec3 BaseExtensions::GetRotation(const T& t) { return t.eulerAngles(); }
void BaseExtensions::SetRotationX(T& t, float x, bool add) { Rot(t, kX, {x, 0, 0}, add); }
void BaseExtensions::SetRotationY(T& t, float y, bool add) { Rot(t, kY, {0, y, 0}, add); }
void BaseExtensions::SetRotationZ(T& t, float z, bool add) { Rot(t, kZ, {0, 0, z}, add); }
void BaseExtensions::SetRotation(T& t, glm::vec3 r, bool add) { Rot(t, kXYZ, r, add); }
void BaseExtensions::SetRotation(T& t, float x, float y, float z, bool add) {
  Rot(t, kXYZ, {x, y, z}, add);
}

glm::vec3 BaseExtensions::GetLocalRotation(const T& t) { return t.localEulerAngles(); }
void BaseExtensions::SetLocalRotationX(T& t, float x, bool add) { LocalRot(t, kX, {x, 0, 0}, add); }
void BaseExtensions::SetLocalRotationY(T& t, float y, bool add) { LocalRot(t, kY, {0, y, 0}, add); }
void BaseExtensions::SetLocalRotationZ(T& t, float z, bool add) { LocalRot(t, kZ, {0, 0, z}, add); }
void BaseExtensions::SetLocalRotation(T& t, glm::vec3 r, bool add) { LocalRot(t, kXYZ, r, add); }
void BaseExtensions::SetLocalRotation(T& t, float x, float y, float z, bool add) {
  LocalRot(t, kXYZ, {x, y, z}, add);
}

glm::vec2 BaseExtensions::GetLocalScaleXY(const T& t) { return glm::vec2(t.localScale()); }
glm::vec3 BaseExtensions::GetLocalScale(const T& t) { return t.localScale(); }
void BaseExtensions::SetLocalScaleX(T& t, float x, bool add) { Scale(t, kX, {x, 0, 0}, add); }
void BaseExtensions::SetLocalScaleY(T& t, float y, bool add) { Scale(t, kY, {0, y, 0}, add); }
void BaseExtensions::SetLocalScaleZ(T& t, float z, bool add) { Scale(t, kZ, {0, 0, z}, add); }
void BaseExtensions::SetLocalScaleXY(T& t, glm::vec2 xy, bool add) { Scale(t, kXY, {xy, 0}, add); }
void BaseExtensions::SetLocalScaleXY(T& t, float x, float y, bool add) {
  Scale(t, kXY, {x, y, 0}, add);
}
void BaseExtensions::SetLocalScale(T& t, glm::vec3 s, bool add) { Scale(t, kXYZ, s, add); }
void BaseExtensions::SetLocalScale(T& t, float x, float y, float z, bool add) {
  Scale(t, kXYZ, {x, y, z}, add);
}

// The step is measured in the x-y plane only, so a difference in depth uses up none of it. From
// (0, 0) toward (3, 4) with a step of 1, the distance is 5 and the object goes to (0.6, 0.8).
void BaseExtensions::MoveTowards(T& t, glm::vec2 target, float maxDistanceDelta) {
  glm::vec3 p = t.position();
  glm::vec2 delta = target - glm::vec2(p);
  float distance = glm::length(delta);
  // Returning the target itself avoids overshooting and rounding drift on the last step. The zero
  // test matters when maxDistanceDelta is negative: the first test then fails at distance 0 and
  // the division would be by zero.
  glm::vec2 next = (distance <= maxDistanceDelta || distance == 0.0f)
                       ? target
                       : glm::vec2(p) + delta / distance * maxDistanceDelta;
  t.SetPosition({next, p.z});
}

// Here z counts toward the distance and moves too. From the origin toward (0, 3, 4), a step of 5
// or more lands on the target, while a step of 2.5 stops at (0, 1.5, 2).
void BaseExtensions::MoveTowards(T& t, glm::vec3 target, float maxDistanceDelta) {
  glm::vec3 p = t.position();
  glm::vec3 delta = target - p;
  float distance = glm::length(delta);
  t.SetPosition((distance <= maxDistanceDelta || distance == 0.0f)
                    ? target
                    : p + delta / distance * maxDistanceDelta);
}

// Depth is ignored: an object at (3, 4, 12) is 5 away from (0, 0) here, but 13 away from (0, 0, 0)
// in the three-component overload.
float BaseExtensions::DistanceTo(const T& t, glm::vec2 target) {
  return glm::distance(glm::vec2(t.position()), target);
}

float BaseExtensions::DistanceTo(const T& t, glm::vec3 target) {
  return glm::distance(t.position(), target);
}

}  // namespace base
