#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderList.h"

namespace engine {

class Camera;
class Canvas;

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
class Renderable : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;

  virtual bool isUI() const { return false; }
  virtual void Collect(RenderList& list, const RenderContext& context) = 0;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
