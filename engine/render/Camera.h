#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RenderSystem;

// An orthographic camera. It looks along its own +z (with no rotation: along world +z, so a
// smaller z is nearer), sees orthographicSize world units above and below its centre and
// `aspect` times that to the sides. The world pass never clips by depth: whatever lies inside
// the rectangle draws, in sorting order, whatever its z.
//
// Coordinate spaces of the conversions, as the game uses them to ask what is on screen:
//   viewport  (0,0) bottom left to (1,1) top right of the camera's picture
//   screen    pixels of the playfield from its bottom left, as input, Screen and the UI report
//             them (the letterbox bars lie outside it)
//   z         in every space, the distance in front of the camera along its view direction
class Camera : public Component {
 public:
  // Only orthographic drawing exists; perspective data is reported and drawn orthographic.
  bool orthographic = true;
  float orthographicSize = 5.0f;
  // Designer field "aspect": width over height when above 0, else it follows the viewport.
  float fixedAspect = 0.0f;
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  // The enabled camera with the highest depth draws the world.
  float depth = 0.0f;

  // The camera the game means by "the main camera": the enabled one tagged MainCamera with the
  // highest depth, else the one that draws. Null when no camera is enabled.
  static Camera* main();

  float aspect() const;
  void SetAspect(float aspect) { fixedAspect = aspect; }
  void ResetAspect() { fixedAspect = 0.0f; }
  // Where the camera's picture lies in the window, in pixels: x, y, width, height.
  glm::ivec4 pixelRect() const;

  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;
  // Camera space to clip space; z is flattened so depth never clips.
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
};

}  // namespace engine
