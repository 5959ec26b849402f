#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

RenderSystem* current = nullptr;

// Destruction waits for the end of the frame, after drawing; what is queued for it is already gone
// as far as the picture is concerned.
bool Departing(const GameObject* g) {
  for (const Transform* t = &g->transform(); t; t = t->parent())
    if (t->gameObject()->destroyQueued()) return true;
  return false;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, Renderer* renderer)
    : engine_(engine), renderer_(renderer) {
  previous_ = current;
  current = this;
  engine_.AddSystem(this);
  // Whatever was switched on before the system existed joins now, in hierarchy order.
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled()) RegisterCamera(c);
  for (Renderable* r : FindObjectsOfType<Renderable>())
    if (r->enabled()) Register(r);
}

RenderSystem::~RenderSystem() {
  for (Renderable* r : renderables_)
    if (r) {
      r->system_ = nullptr;
      r->slot_ = -1;
    }
  for (Camera* c : cameras_) c->system_ = nullptr;
  engine_.RemoveSystem(this);
  if (current == this) current = previous_;
}

RenderSystem* RenderSystem::Current() { return current; }

void RenderSystem::Register(Renderable* r) {
  if (r->system_ == this) return;
  if (r->system_) r->system_->Unregister(r);
  r->system_ = this;
  r->slot_ = static_cast<int32_t>(renderables_.size());
  renderables_.push_back(r);
}

void RenderSystem::Unregister(Renderable* r) {
  if (r->system_ != this) return;
  // A hole keeps everyone else's enable order, which decides ties in the sort; Compact closes
  // the holes before the next list is built.
  renderables_[static_cast<size_t>(r->slot_)] = nullptr;
  ++holes_;
  r->system_ = nullptr;
  r->slot_ = -1;
}

void RenderSystem::Compact() {
  if (holes_ == 0) return;
  size_t out = 0;
  for (Renderable* r : renderables_) {
    if (!r) continue;
    r->slot_ = static_cast<int32_t>(out);
    renderables_[out++] = r;
  }
  renderables_.resize(out);
  holes_ = 0;
}

void RenderSystem::RegisterCamera(Camera* c) {
  if (c->system_ == this) return;
  if (c->system_) c->system_->UnregisterCamera(c);
  c->system_ = this;
  cameras_.push_back(c);
}

void RenderSystem::UnregisterCamera(Camera* c) {
  if (c->system_ != this) return;
  cameras_.erase(std::find(cameras_.begin(), cameras_.end(), c));
  c->system_ = nullptr;
}

Camera* RenderSystem::camera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

Camera* RenderSystem::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (c->CompareTag("MainCamera") && (!best || c->depth > best->depth)) best = c;
  return best ? best : camera();
}

void RenderSystem::SetFramebufferSize(glm::ivec2 size) {
  framebuffer_ = glm::max(size, glm::ivec2(0));
}

void RenderSystem::SetAspectRange(float minAspect, float maxAspect) {
  if (!(minAspect > 0.0f) || !(maxAspect > 0.0f)) return;
  minAspect_ = std::min(minAspect, maxAspect);
  maxAspect_ = std::max(minAspect, maxAspect);
}

glm::ivec4 RenderSystem::Letterbox(glm::ivec2 fb, float minAspect, float maxAspect) {
  if (fb.x <= 0 || fb.y <= 0) return {0, 0, 0, 0};
  float aspect = static_cast<float>(fb.x) / static_cast<float>(fb.y);
  int w = fb.x, h = fb.y;
  if (aspect > maxAspect)
    w = std::max(1, static_cast<int>(std::lround(fb.y * maxAspect)));  // bars left and right
  else if (aspect < minAspect)
    h = std::max(1, static_cast<int>(std::lround(fb.x / minAspect)));  // bars above and below
  return {(fb.x - w) / 2, (fb.y - h) / 2, w, h};
}

glm::ivec4 RenderSystem::viewport() const {
  return Letterbox(framebuffer_, minAspect_, maxAspect_);
}

glm::mat4 RenderSystem::CanvasProjection(glm::vec2 canvasSize) {
  glm::vec2 s = glm::max(canvasSize, glm::vec2(1e-6f));
  glm::mat4 p(1.0f);
  p[0][0] = 2.0f / s.x;
  p[1][1] = 2.0f / s.y;
  p[2][2] = 0.0f;  // flat, like the world pass: order decides, never depth
  p[3][0] = -1.0f;
  p[3][1] = -1.0f;
  return p;
}

const RenderList& RenderSystem::BuildWorldList() {
  Compact();
  world_.Clear();
  RenderContext context;
  context.camera = camera();
  for (size_t i = 0; i < renderables_.size(); ++i) {
    Renderable* r = renderables_[i];
    if (r && !r->isUI() && !Departing(r->gameObject())) r->Collect(world_, context);
  }
  if (context.camera)
    world_.Finish(context.camera->viewProjectionMatrix());
  else
    world_.Finish();
  return world_;
}

void RenderSystem::BuildUIList(const UIPassContext& context) {
  ui_.Clear();
  uiViewProjection_ = uiCollector_ ? uiCollector_(ui_, context) : glm::mat4(1.0f);
  ui_.Finish(uiViewProjection_);
}

const RenderList& RenderSystem::BuildUIList() {
  BuildUIList(UIPassContext{framebuffer_, viewport()});
  return ui_;
}

void RenderSystem::DrawFrame(glm::ivec2 framebufferSize, glm::ivec4 viewport) {
  Camera* cam = camera();
  glm::vec4 clear = cam ? cam->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  renderer_->BeginFrame(framebufferSize, viewport, clear);
  if (cam) BuildWorldList();
  if (uiCollector_) BuildUIList(UIPassContext{framebufferSize, viewport});
  // A UI that covers the whole playfield with opaque pixels (a fade at full black) hides the
  // world entirely.
  const bool worldHidden = uiCollector_ && ui_.coversViewport();
  if (cam && !worldHidden) renderer_->Draw(world_, cam->viewProjectionMatrix());
  if (uiCollector_) renderer_->Draw(ui_, uiViewProjection_);
  renderer_->EndFrame();
}

void RenderSystem::Render() {
  // Also when nothing draws: pooled objects switching on and off would otherwise leave holes
  // piling up in a long headless run.
  Compact();
  if (renderer_) DrawFrame(framebuffer_, viewport());
}

bool RenderSystem::Screenshot(const std::string& path, int scale, std::string& error) {
  if (!renderer_) {
    error = "cannot take a screenshot: nothing draws in this run";
    return false;
  }
  if (scale < 1 || scale > 4) {
    error = "screenshot scale must be 1 to 4, not " + std::to_string(scale);
    return false;
  }
  // The whole window, bars included: a screenshot shows what the player sees.
  const glm::ivec4 vp = viewport();
  glm::ivec2 size = framebuffer_ * scale;
  if (size.x <= 0 || size.y <= 0) {
    error = "cannot take a screenshot of an empty window";
    return false;
  }
  if (!renderer_->BeginOffscreen(size)) {
    error = "cannot take a " + std::to_string(size.x) + "x" + std::to_string(size.y) +
            " screenshot: " + renderer_->lastError();
    return false;
  }
  DrawFrame(size, vp * scale);
  std::vector<uint8_t> rgba;
  if (!renderer_->EndOffscreen(rgba)) {
    error = "cannot take a screenshot: " + renderer_->lastError();
    return false;
  }
  return WritePng(path, size.x, size.y, rgba, error);
}

}  // namespace engine
