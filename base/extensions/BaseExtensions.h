#pragma once

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace base {

// Shorthand getters and setters on a transform. Every setter's final flag `add` adds the given
// values to the current ones instead of replacing them; components a setter does not name stay.
class BaseExtensions {
 public:
  using T = engine::Transform;

  // World position.
  static glm::vec3 GetPos(const T& t);
  static glm::vec2 GetPosXY(const T& t);
  static void SetPosX(T& t, float x, bool add = false);
  static void SetPosY(T& t, float y, bool add = false);
  static void SetPosZ(T& t, float z, bool add = false);
  static void SetPosXY(T& t, glm::vec2 xy, bool add = false);
  static void SetPosXY(T& t, float x, float y, bool add = false);
  static void SetPosXZ(T& t, glm::vec2 xz, bool add = false);
  static void SetPosXZ(T& t, float x, float z, bool add = false);
  static void SetPos(T& t, glm::vec3 p, bool add = false);
  static void SetPos(T& t, float x, float y, float z, bool add = false);

  // Local position.
  static glm::vec3 GetLocalPos(const T& t);
  static glm::vec2 GetLocalPosXY(const T& t);
  static void SetLocalPosX(T& t, float x, bool add = false);
  static void SetLocalPosY(T& t, float y, bool add = false);
  static void SetLocalPosZ(T& t, float z, bool add = false);
  static void SetLocalPosXY(T& t, glm::vec2 xy, bool add = false);
  static void SetLocalPosXY(T& t, float x, float y, bool add = false);
  static void SetLocalPosXZ(T& t, glm::vec2 xz, bool add = false);
  static void SetLocalPosXZ(T& t, float x, float z, bool add = false);
  static void SetLocalPos(T& t, glm::vec3 p, bool add = false);
  static void SetLocalPos(T& t, float x, float y, float z, bool add = false);

  // World Euler angles, degrees.
  static glm::vec3 GetRotation(const T& t);
  static void SetRotationX(T& t, float x, bool add = false);
  static void SetRotationY(T& t, float y, bool add = false);
  static void SetRotationZ(T& t, float z, bool add = false);
  static void SetRotation(T& t, glm::vec3 r, bool add = false);
  static void SetRotation(T& t, float x, float y, float z, bool add = false);

  // Local Euler angles, degrees.
  static glm::vec3 GetLocalRotation(const T& t);
  static void SetLocalRotationX(T& t, float x, bool add = false);
  static void SetLocalRotationY(T& t, float y, bool add = false);
  static void SetLocalRotationZ(T& t, float z, bool add = false);
  static void SetLocalRotation(T& t, glm::vec3 r, bool add = false);
  static void SetLocalRotation(T& t, float x, float y, float z, bool add = false);

  // Local scale.
  static glm::vec2 GetLocalScaleXY(const T& t);
  static glm::vec3 GetLocalScale(const T& t);
  static void SetLocalScaleX(T& t, float x, bool add = false);
  static void SetLocalScaleY(T& t, float y, bool add = false);
  static void SetLocalScaleZ(T& t, float z, bool add = false);
  static void SetLocalScaleXY(T& t, glm::vec2 xy, bool add = false);
  static void SetLocalScaleXY(T& t, float x, float y, bool add = false);
  static void SetLocalScale(T& t, glm::vec3 s, bool add = false);
  static void SetLocalScale(T& t, float x, float y, float z, bool add = false);

  // Moves the world x and y (z kept) toward target by at most maxDistanceDelta, landing on it
  // when within reach.
  static void MoveTowards(T& t, glm::vec2 target, float maxDistanceDelta);
  static void MoveTowards(T& t, glm::vec3 target, float maxDistanceDelta);
  static float DistanceTo(const T& t, glm::vec2 target);
  static float DistanceTo(const T& t, glm::vec3 target);
};

}  // namespace base
