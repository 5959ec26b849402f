/*
 * Converts points between world, viewport and playfield pixels for an orthographic camera, which
 * registers with the current render system when enabled. Going forward, a point passes through the
 * inverse of the camera's pose and then the projection; the way back undoes the scaling by hand
 * and applies the pose itself. The screen conversions are the viewport ones scaled by the
 * playfield's size, and z passes through them unscaled.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera::~Camera() {
  // A camera destroyed while system_ is set still unregisters, without relying on OnDisable having
  // run.
  if (system_) system_->UnregisterCamera(this);
}

Camera* Camera::main() {
  RenderSystem* system = RenderSystem::Current();
  return system ? system->mainCamera() : nullptr;
}

glm::ivec4 Camera::pixelRect() const {
  if (system_) return system_->viewport();
  if (RenderSystem* system = RenderSystem::Current()) return system->viewport();
  // No render system at all: the reference portrait screen, as the headless game assumes.
  return {0, 0, 1080, 1920};
}

float Camera::aspect() const {
  if (fixedAspect > 0.0f) return fixedAspect;
  glm::ivec4 r = pixelRect();
  // A viewport of 1080 by 1920 gives 0.5625; an empty one gives 1 instead of dividing by zero.
  return r.w > 0 && r.z > 0 ? static_cast<float>(r.z) / static_cast<float>(r.w) : 1.0f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
  // Position and turn only: scaling a camera changes nothing it sees.
  return glm::translate(glm::mat4(1.0f), transform()->position()) *
         glm::mat4_cast(transform()->rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const {
  // A size of 0 would divide by zero below, so a tiny half height keeps the matrix finite.
  float halfHeight = orthographicSize != 0.0f ? orthographicSize : 1e-6f;
  float halfWidth = halfHeight * aspect();
  glm::mat4 p(0.0f);
  // With size 5 and aspect 0.5625 the half width is 2.8125, so a point that far right of centre
  // lands on clip x = 1.
  p[0][0] = 1.0f / halfWidth;
  p[1][1] = 1.0f / halfHeight;
  p[3][3] = 1.0f;
  return p;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec3 c = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
  glm::vec4 clip = projectionMatrix() * glm::vec4(c, 1.0f);
  // Clip -1..1 becomes 0..1, with no divide because w stays 1. z comes from camera space, as the
  // projection has flattened it to 0.
  return {clip.x * 0.5f + 0.5f, clip.y * 0.5f + 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  // Nothing divides by the size here, so 0 needs no replacement: every point then falls on the
  // camera's axis.
  float halfHeight = orthographicSize;
  float halfWidth = halfHeight * aspect();
  glm::vec4 c{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
              viewport.z, 1.0f};
  return glm::vec3(cameraToWorldMatrix() * c);
}

// Screen points are playfield pixels, as input, Screen and the UI report them: the letterbox
// bars are outside the screen the game sees, so only the playfield's size matters here.
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  glm::vec4 r = glm::vec4(pixelRect());
  // In a playfield 1080 wide, x = 270 gives 0.25; an empty playfield gives 0.
  return {r.z > 0 ? screen.x / r.z : 0.0f, r.w > 0 ? screen.y / r.w : 0.0f, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  glm::vec4 r = glm::vec4(pixelRect());
  return {viewport.x * r.z, viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::Fields(FieldVisitor& v) {
  v("orthographic", orthographic);
  v("orthographicSize", orthographicSize);
  v("aspect", fixedAspect);
  v("backgroundColor", backgroundColor);
  v("depth", depth);
}

void Camera::OnEnable() {
  if (!orthographic)
    Log::Error("Camera '" + name() + "': perspective is not supported; drawing orthographic");
  if (RenderSystem* system = RenderSystem::Current()) system->RegisterCamera(this);
}

void Camera::OnDisable() {
  // Leaves the system held in system_, whichever one is current by now.
  if (system_) system_->UnregisterCamera(this);
}

}  // namespace engine
