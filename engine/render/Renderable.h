#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"

namespace engine {

class Camera;
class Canvas;
class RenderSystem;

// What a renderable needs to know while it emits geometry.
struct RenderContext {
  const Camera* camera = nullptr;  // world pass
  const Canvas* canvas = nullptr;  // UI pass
  float alpha = 1.0f;              // UI: product of the canvas groups above
};

// A component that draws. World renderables (sprites, lines, trails, meshes, particles) are
// sorted by layer, order and depth; UI graphics draw in hierarchy order under their canvas.
// Enabled renderables are known to the render system; disabled ones and inactive objects draw
// nothing.
//
// Registration follows the component's life: OnEnable joins RenderSystem::Current() and
// OnDisable leaves it. A subclass that needs these hooks too overrides them and calls the base.
class Renderable : public Component {
 public:
  ~Renderable() override;

  int sortingLayer = 0;
  int sortingOrder = 0;

  virtual bool isUI() const { return false; }
  virtual void Collect(RenderList& list, const RenderContext& context) = 0;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The world pass key of this renderable: its layer and order, its world z as depth.
  SortKey WorldSortKey() const;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  int32_t slot_ = -1;
};

}  // namespace engine
