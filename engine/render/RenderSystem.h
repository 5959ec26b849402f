#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"

namespace engine {

class Camera;
class Renderable;
class Renderer;

// Turns the enabled renderables into render lists once per frame and hands them to the
// renderer: first the world seen by the camera, then each canvas (lowest sorting order first).
// With no renderer (headless runs) the lists are still built when asked for, for tests.
//
// The playfield keeps its aspect: the framebuffer is letterboxed to the allowed aspect range
// and the camera's aspect follows the viewport, so resizing never distorts the picture.
class RenderSystem : public EngineSystem {
 public:
  RenderSystem(Engine& engine, Renderer* renderer);
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;
  ~RenderSystem() override;

  static RenderSystem* Current();

  void Register(Renderable* r);
  void Unregister(Renderable* r);

  // The window's drawable size in pixels; the backend reports every change.
  void SetFramebufferSize(glm::ivec2 size);
  glm::ivec2 framebufferSize() const { return framebuffer_; }
  // The letterboxed playfield inside the framebuffer: x, y, width, height from the bottom left.
  glm::ivec4 viewport() const;
  // Width over height limits of the playfield (portrait phones are about 0.45 to 0.6).
  void SetAspectRange(float minAspect, float maxAspect);

  void Render() override;
  // Draws the current state into an offscreen target `scale` times the viewport size and
  // writes it as PNG.
  bool Screenshot(const std::string& path, int scale, std::string& error);

  // The lists of the last frame (or built now, without a renderer), for tests and tools.
  const RenderList& BuildWorldList();
  const RenderList& BuildUIList();
  Renderer* renderer() const { return renderer_; }
  const Camera* camera() const;

 private:
  void DrawFrame();

  Engine& engine_;
  Renderer* renderer_;
  std::vector<Renderable*> renderables_;
  RenderList world_;
  RenderList ui_;
  glm::ivec2 framebuffer_{1080, 1920};
  float minAspect_ = 9.0f / 21.0f;
  float maxAspect_ = 3.0f / 4.0f;
  RenderSystem* previous_ = nullptr;
};

}  // namespace engine
