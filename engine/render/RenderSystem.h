#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"

namespace engine {

class Camera;
class Renderable;
class Renderer;

// What the UI code is told when it builds its pass.
struct UIPassContext {
  glm::ivec2 framebufferSize{0};  // pixels of the target being drawn (window or screenshot)
  glm::ivec4 viewport{0};         // the letterboxed playfield inside it, from the bottom left
};

// The UI pass, supplied by engine/ui: it fills the list with every canvas's geometry (lowest
// sorting order first, each canvas in hierarchy order, which the list keeps when keys tie) and
// returns the view-projection that maps the list's coordinates onto the viewport, for example
// RenderSystem::CanvasProjection(canvasSize). The render system clears the list before the call
// and finishes it after.
using UICollector = std::function<glm::mat4(RenderList& list, const UIPassContext& context)>;

// Turns the enabled renderables into render lists once per frame and hands them to the
// renderer: first the world seen by the camera, then the UI pass (see UICollector).
// With no renderer (headless runs) the lists are still built when asked for, for tests.
//
// Whoever sets up the engine creates one right after it, headless runs included, since cameras
// and renderables find it as RenderSystem::Current() when they are enabled:
//
//   engine::Engine engine(platform);
//   engine::RenderSystem render(engine, &renderer);   // or nullptr: build lists, draw nothing
//
// The world is drawn by one camera: the enabled Camera with the highest depth (the one enabled
// first among equals). With none, the frame is black apart from the UI.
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
  void RegisterCamera(Camera* c);
  void UnregisterCamera(Camera* c);

  // The window's drawable size in pixels; the backend reports every change.
  void SetFramebufferSize(glm::ivec2 size);
  glm::ivec2 framebufferSize() const { return framebuffer_; }
  // The letterboxed playfield inside the framebuffer: x, y, width, height from the bottom left.
  glm::ivec4 viewport() const;
  // Width over height limits of the playfield (portrait phones are about 0.45 to 0.6).
  void SetAspectRange(float minAspect, float maxAspect);
  float minAspect() const { return minAspect_; }
  float maxAspect() const { return maxAspect_; }
  // The centred rectangle of the widest allowed shape inside a framebuffer of this size.
  static glm::ivec4 Letterbox(glm::ivec2 framebufferSize, float minAspect, float maxAspect);

  void SetUICollector(UICollector collector) { uiCollector_ = std::move(collector); }
  // Maps canvas units, (0,0) at the bottom left to canvasSize at the top right, onto the viewport.
  static glm::mat4 CanvasProjection(glm::vec2 canvasSize);

  void Render() override;
  // Draws the current state into an offscreen target `scale` (1 to 4) times the window's size
  // and writes it as PNG. False with a message when there is no renderer, the renderer cannot
  // make the target or the file cannot be written.
  bool Screenshot(const std::string& path, int scale, std::string& error);

  // The lists of the last frame (or built now, without a renderer), for tests and tools.
  const RenderList& BuildWorldList();
  const RenderList& BuildUIList();
  const glm::mat4& uiViewProjection() const { return uiViewProjection_; }
  Renderer* renderer() const { return renderer_; }
  // Swaps the renderer (null: draw nothing), e.g. to draw one picture at the end of a headless run.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  // The camera that draws the world, or null.
  Camera* camera() const;
  // See Camera::main().
  Camera* mainCamera() const;

 private:
  void DrawFrame(glm::ivec2 framebufferSize, glm::ivec4 viewport);
  const RenderList& BuildWorldList(glm::ivec2 viewportPixels);
  void BuildUIList(const UIPassContext& context);
  void Compact();

  Engine& engine_;
  Renderer* renderer_;
  std::vector<Renderable*> renderables_;  // in the order they were enabled; holes are null
  size_t holes_ = 0;
  std::vector<Camera*> cameras_;
  RenderList world_;
  RenderList ui_;
  glm::mat4 uiViewProjection_{1.0f};
  UICollector uiCollector_;
  glm::ivec2 framebuffer_{1080, 1920};
  float minAspect_ = 9.0f / 21.0f;
  float maxAspect_ = 3.0f / 4.0f;
  RenderSystem* previous_ = nullptr;
};

}  // namespace engine
