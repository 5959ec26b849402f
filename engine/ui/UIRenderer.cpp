#include "engine/ui/UIRenderer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

void CollectObject(GameObject* object, RenderList& list, RenderContext& context,
                   const CanvasGroup::State& above) {
  if (!object->activeInHierarchy() || object->destroyQueued()) return;
  CanvasGroup::State state = CanvasGroup::Combine(object, above);
  context.alpha = state.alpha;
  // Indexing: a Collect may not change the list, but nothing here should rely on that.
  const auto& components = object->components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(components[i].get()); g && g->enabled())
      g->Collect(list, context);
  for (Transform* child : object->transform().children())
    CollectObject(child->gameObject(), list, context, state);
}

}  // namespace

void CollectCanvases(RenderList& list) {
  static std::vector<Canvas*> roots;
  Canvas::UpdateAllLayouts();
  Canvas::RootCanvases(roots);
  for (Canvas* canvas : roots) {
    RenderContext context;
    context.canvas = canvas;
    Transform* parent = canvas->transform()->parent();
    CollectObject(canvas->gameObject(), list, context,
                  CanvasGroup::StateOf(parent ? parent->gameObject() : nullptr));
  }
}

// The playfield's pixels are the canvas space the render system maps onto its viewport; a
// screenshot's larger target scales the same picture.
glm::mat4 UIViewProjection() { return RenderSystem::CanvasProjection(glm::vec2(Screen::size())); }

glm::mat4 CollectUIPass(RenderList& list, const UIPassContext&) {
  CollectCanvases(list);
  return UIViewProjection();
}

}  // namespace engine
